# A bad command line gets one line saying what is wrong and the hint to run --help (not the
# whole usage), exit status 2, and nothing made.
#   cmake -DGAME=... -DWORK=... -P option_errors.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(hint "Run 'tessavor --help' to see the options.\n")
# arguments (comma-separated) | the first line
foreach(case
    "--bogus|unknown option --bogus"
    "--bogus=1|unknown option --bogus"
    "--lang=xx|--lang takes one of en, fr, de, es, ru, ja, vi, hi"
    "--window,10x10|--window takes WxH, each side from 100 to 16384 pixels, e.g. 960x640"
    "--fullscreen=no|--fullscreen takes no value"
    "--headless|--headless needs --script or --screenshot")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 arguments)
  list(GET parts 1 line)
  string(REPLACE "," ";" arguments "${arguments}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=${WORK}
      XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config ${GAME} ${arguments}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2)
    fail("${arguments}: exit status ${code}, expected 2\n${err}")
  endif()
  if(NOT err STREQUAL "tessavor: ${line}\n${hint}")
    fail("${arguments}: expected exactly\ntessavor: ${line}\n${hint}got\n${err}")
  endif()
  if(NOT out STREQUAL "")
    fail("${arguments}: printed on standard output:\n${out}")
  endif()
endforeach()
file(GLOB made ${WORK}/*)
if(made)
  fail("a bad command line made ${made}")
endif()
