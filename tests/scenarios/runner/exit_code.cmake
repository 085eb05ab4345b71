# Runs the game on a scenario and checks its exit status and what it said:
# cmake -DGAME=... -DSCRIPT=... -DSTORE=... -DWANT_CODE=N -DWANT_TEXT=... -P exit_code.cmake
file(REMOVE_RECURSE ${STORE_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${STORE_DIR}/data XDG_CONFIG_HOME=${STORE_DIR}/config
    ${GAME} --headless --seed 1 --lang en --clock 1767225600 --store ${STORE_DIR}/store.sqlite
    --script ${SCRIPT}
  RESULT_VARIABLE code
  ERROR_VARIABLE err
  OUTPUT_VARIABLE out)
if(NOT code EQUAL WANT_CODE)
  message(FATAL_ERROR "exit status ${code}, expected ${WANT_CODE}\n${err}")
endif()
string(FIND "${err}" "${WANT_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected \"${WANT_TEXT}\" in what the game said:\n${err}")
endif()
# A script that cannot be read or parsed is refused before anything opens.
if(WANT_CODE EQUAL 2 AND EXISTS ${STORE_DIR}/store.sqlite)
  message(FATAL_ERROR "a bad script made a store file: ${STORE_DIR}/store.sqlite")
endif()
