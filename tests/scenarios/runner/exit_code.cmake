# Runs the game on a scenario and checks its exit status and what it said:
# cmake -DGAME=... -DSCRIPT=... -DSTORE_DIR=... -DWANT_CODE=N -DWANT_TEXT=... -P exit_code.cmake
# Optional: -DSTORE=PATH (default STORE_DIR/store.sqlite), -DRECORD=PATH (--record PATH),
# -DASSETS=PATH (--assets PATH), -DNESTED=N (the script is N repeat blocks inside each other),
# -DKEEP=PATH (a file that must still be there afterwards). In SCRIPT, STORE, RECORD, ASSETS,
# KEEP and WANT_TEXT, @WORK@ is STORE_DIR, @LONG@ a name of 5000 letters and @NAME300@ one of 300.
file(REMOVE_RECURSE ${STORE_DIR})
file(MAKE_DIRECTORY ${STORE_DIR}/folder)
file(WRITE ${STORE_DIR}/folder/keep.txt "kept\n")
string(REPEAT "a" 5000 long)
string(REPEAT "b" 300 name300)
if(DEFINED NESTED)
  string(REPEAT "repeat 1\n" ${NESTED} opening)
  string(REPEAT "end\n" ${NESTED} closing)
  file(WRITE ${STORE_DIR}/nested.scn "${opening}wait 0\n${closing}")
  set(SCRIPT ${STORE_DIR}/nested.scn)
endif()
if(NOT DEFINED STORE)
  set(STORE ${STORE_DIR}/store.sqlite)
endif()
set(extra)
foreach(var SCRIPT STORE RECORD ASSETS KEEP WANT_TEXT)
  string(REPLACE "@WORK@" "${STORE_DIR}" ${var} "${${var}}")
  string(REPLACE "@LONG@" "${long}" ${var} "${${var}}")
  string(REPLACE "@NAME300@" "${name300}" ${var} "${${var}}")
endforeach()
if(RECORD)
  set(extra --record ${RECORD})
endif()
if(ASSETS)
  list(APPEND extra --assets ${ASSETS})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${STORE_DIR}/data XDG_CONFIG_HOME=${STORE_DIR}/config
    ${GAME} --headless --seed 1 --lang en --clock 1767225600 --store ${STORE} --script ${SCRIPT}
    ${extra}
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
# Whatever the script or the command line held, no raw escape byte reaches the terminal.
string(ASCII 27 escape)
string(FIND "${err}${out}" "${escape}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a raw escape byte in what the game said:\n${err}")
endif()
# A script that cannot be read or parsed is refused before anything opens.
if(WANT_CODE EQUAL 2 AND EXISTS ${STORE_DIR}/store.sqlite)
  message(FATAL_ERROR "a bad script made a store file: ${STORE_DIR}/store.sqlite")
endif()
if(KEEP AND NOT EXISTS ${KEEP})
  message(FATAL_ERROR "${KEEP} is gone")
endif()
