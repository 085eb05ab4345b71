# A backups folder that is a symbolic link: the game plays and saves, takes no backup through the
# link, changes nothing in the folder it points to (its rights, its files), and says so once.
# cmake -DGAME=... -DWORK=... -DSCENARIO=... -P linked_backups.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save ${WORK}/elsewhere)
set(names)
foreach(day RANGE 1 15)
  string(LENGTH "${day}" digits)
  if(digits EQUAL 1)
    set(day "0${day}")
  endif()
  set(name store-2025-12-${day}-120000.sqlite)
  file(WRITE ${WORK}/elsewhere/${name} "someone else's file ${day}\n")
  list(APPEND names ${name})
endforeach()
file(WRITE ${WORK}/elsewhere/store-2025-12-01-120000.sqlite.tmp "someone else's leftover\n")
file(CHMOD ${WORK}/elsewhere PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CREATE_LINK ${WORK}/elsewhere ${WORK}/save/backups SYMBOLIC)

file(READ ${SCENARIO} script)
file(WRITE ${WORK}/run1.scn "${script}store set kcoin int 4321\n")
file(WRITE ${WORK}/run2.scn "${script}expect store kcoin 4321\n")
foreach(run 1 2)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config
      ${GAME} --headless --lang en --store ${WORK}/save/store.sqlite --script ${WORK}/run${run}.scn
    RESULT_VARIABLE code
    ERROR_VARIABLE err
    OUTPUT_VARIABLE out
    TIMEOUT 60)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit status ${code}, expected 0\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*symbolic link[^\n]*" lines "${err}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "run ${run}: expected one line about the linked folder, got ${count}:\n${err}")
  endif()
endforeach()
message(STATUS "${lines}")

file(GLOB left RELATIVE ${WORK}/elsewhere ${WORK}/elsewhere/*)
list(APPEND names store-2025-12-01-120000.sqlite.tmp)
list(SORT left)
list(SORT names)
if(NOT left STREQUAL names)
  message(FATAL_ERROR "the linked folder's files changed:\n  now ${left}\n  were ${names}")
endif()
execute_process(COMMAND stat -c %a ${WORK}/elsewhere OUTPUT_VARIABLE mode
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "755")
  message(FATAL_ERROR "the linked folder's rights changed to ${mode}")
endif()
