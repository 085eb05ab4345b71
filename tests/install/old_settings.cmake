# Settings files left in the data folder by earlier versions move to the settings folder at the
# next start, once, with a log line; the game then reads them there.
#   cmake -DGAME=... -DWORK=... -DSCENARIO=... -P old_settings.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

function(run_game out_err)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      HOME=${WORK}/home XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config
      ${GAME} --headless --seed 1 --lang en --clock 1767225600 --script ${SCENARIO}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    fail("the game failed (${code}):\n${out}\n${err}")
  endif()
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

set(old ${WORK}/data/tessavor)
set(new ${WORK}/config/tessavor)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${old} ${WORK}/home)
# A settings file this version reports as malformed, so the log says from where it read it.
set(settings "storeHost = not a host\n")
set(window "width=1024\nheight=700\nfullscreen=0\n")
file(WRITE ${old}/settings.ini "${settings}")
file(WRITE ${old}/window.ini "${window}")

run_game(err)
foreach(name settings.ini window.ini)
  string(FIND "${err}" "moved \"${old}/${name}\" to \"${new}/${name}\"" at)
  if(at EQUAL -1)
    fail("no log line for the move of ${name}:\n${err}")
  endif()
  if(EXISTS ${old}/${name})
    fail("${old}/${name} is still there")
  endif()
endforeach()
file(READ ${new}/settings.ini moved_settings)
file(READ ${new}/window.ini moved_window)
if(NOT moved_settings STREQUAL settings OR NOT moved_window STREQUAL window)
  fail("the moved files changed on the way")
endif()
string(FIND "${err}" "\"${new}/settings.ini\" is malformed" at)
if(at EQUAL -1)
  fail("the settings were not read from the settings folder:\n${err}")
endif()
if(NOT EXISTS ${old}/store.sqlite)
  fail("the save is no longer in the data folder")
endif()

# The next start has nothing to move and says nothing of it.
run_game(err)
string(FIND "${err}" "moved \"" at)
if(NOT at EQUAL -1)
  fail("a second start moved something again:\n${err}")
endif()
