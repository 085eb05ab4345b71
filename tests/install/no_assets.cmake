# A game that cannot find its asset tree says where it looked and what to do, exits non-zero, and
# has made no folder and no save: --assets naming no folder (a bad command line, 2), and a copy
# of the program with no tree beside it nor in ../share/tessavor (1).
#   cmake -DGAME=... -DWORK=... -P no_assets.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/alone/bin)
file(COPY ${GAME} DESTINATION ${WORK}/alone/bin)
get_filename_component(name ${GAME} NAME)

# case | program | its arguments | exit status | what it says
foreach(case
    "not_a_folder|${GAME}|--assets,${WORK}/nowhere|2|--assets ${WORK}/nowhere is not a folder"
    "nothing_beside|${WORK}/alone/bin/${name}||1|cannot find the game's assets in ${WORK}/alone/bin/assets or ${WORK}/alone/bin/../share/tessavor")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 program)
  list(GET parts 2 arguments)
  list(GET parts 3 want_code)
  list(GET parts 4 want_text)
  string(REPLACE "," ";" arguments "${arguments}")
  set(home ${WORK}/${label}-home)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=${home}
      XDG_DATA_HOME=${home}/data XDG_CONFIG_HOME=${home}/config
      ${program} ${arguments} --headless --screenshot ${home}/shot.png --after 1
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL want_code)
    fail("${label}: exit status ${code}, expected ${want_code}\n${err}")
  endif()
  string(FIND "${err}" "${want_text}" at)
  if(at EQUAL -1)
    fail("${label}: expected \"${want_text}\" in what the game said:\n${err}")
  endif()
  if(EXISTS ${home})
    fail("${label}: the game made ${home} before giving up")
  endif()
endforeach()
