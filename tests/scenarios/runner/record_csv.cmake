# Plays record.scn twice with --record into one CSV file and checks what the file holds:
# cmake -DGAME=... -DSCRIPT=.../record.scn -DWORK=DIR -P record_csv.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(csv ${WORK}/economy.csv)
foreach(run 1 2)
  # Each run a new player in a folder of its own (a missing save beside backups would be
  # restored), the CSV file kept.
  set(player ${WORK}/run${run})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      XDG_DATA_HOME=${player}/data XDG_CONFIG_HOME=${player}/config
      ${GAME} --headless --seed 1 --lang en --clock 1767225600 --store ${player}/store.sqlite
      --script ${SCRIPT} --record ${csv}
    RESULT_VARIABLE code
    ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit status ${code}\n${err}")
  endif()
endforeach()

file(STRINGS ${csv} lines)
# One run's lines, as the rules say: a header when the keys change, an empty field for a key
# never written, the time in seconds to the millisecond.
set(want
  "^time,kcash,kfirstH$"
  "^0\\.000,,$"
  "^[0-9]+\\.[0-9][0-9][0-9],,1$"
  "^[0-9]+\\.[0-9][0-9][0-9],6,1$"
  "^time,kName,kcash$"
  "^[0-9]+\\.[0-9][0-9][0-9],\"Blade, \"\"dawn\"\"\",6$")
list(LENGTH lines count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "expected 12 lines (two runs of 6), got ${count}:\n${lines}")
endif()
set(previous -1)
foreach(i RANGE 11)
  list(GET lines ${i} line)
  math(EXPR j "${i} % 6")
  list(GET want ${j} pattern)
  if(NOT line MATCHES "${pattern}")
    message(FATAL_ERROR "line ${i}: \"${line}\" does not match ${pattern}")
  endif()
  # Within a run the time never goes back; the hub is reached two seconds in.
  if(line MATCHES "^([0-9]+)\\.([0-9][0-9][0-9]),")
    set(ms "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    math(EXPR ms "${ms}")
    if(j EQUAL 1)
      set(previous -1)
    endif()
    if(ms LESS previous)
      message(FATAL_ERROR "line ${i}: the time went back (${ms} ms after ${previous} ms)")
    endif()
    if(j EQUAL 2 AND ms LESS 2000)
      message(FATAL_ERROR "line ${i}: the hub before two seconds (${ms} ms)")
    endif()
    set(previous ${ms})
  endif()
endforeach()
