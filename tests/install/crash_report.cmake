# A crash of the real game leaves a report in the data folder; the next start turns it into
# crash-<time>.txt naming the crashing function, says where it is in the log and on screen, and
# the start after that says nothing more. Each run's log stays beside it.
#   cmake -DGAME=... -DWORK=... [-DKIND=segv] -P crash_report.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)
if(NOT KIND)
  set(KIND segv)
endif()

# run_game(<crash kind or "">): the game headless on the store in WORK/save, with HOME and the
# XDG folders in WORK too; sets code and err.
macro(run_game crash)
  set(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=${WORK}/home
    XDG_DATA_HOME=${WORK}/home/data XDG_CONFIG_HOME=${WORK}/home/config)
  if(NOT "${crash}" STREQUAL "")
    list(APPEND env TESSAVOR_CRASH_TEST=${crash})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env}
      ${GAME} --headless --store ${save}/store.sqlite --screenshot ${WORK}/shot.png --after 0.5
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

set(save ${WORK}/save)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)

run_game(${KIND})
if(code EQUAL 0)
  fail("the game asked to crash (${KIND}) exited 0:\n${err}")
endif()
if(NOT EXISTS ${save}/crash-report.tmp)
  fail("the crash left no crash-report.tmp in ${save}:\n${err}")
endif()
file(READ ${save}/crash-report.tmp raw)
if(NOT raw MATCHES "crashOnPurpose")
  fail("the raw report does not name the crashing function:\n${raw}")
endif()

run_game("")
if(NOT code EQUAL 0)
  fail("the start after the crash failed (${code}):\n${err}")
endif()
file(GLOB reports ${save}/crash-*.txt)
list(LENGTH reports count)
if(NOT count EQUAL 1)
  fail("expected one crash-*.txt in ${save}, found ${count}: ${reports}")
endif()
if(EXISTS ${save}/crash-report.tmp)
  fail("crash-report.tmp is still there after the report was made")
endif()
file(READ ${reports} report)
foreach(want "\nbacktrace:\n" " in eng::crashOnPurpose(" " in runrecords::crashIfAsked()"
    "crash_report.cpp:" "the end of that run's log:\n" "crashing on purpose (TESSAVOR_CRASH_TEST=${KIND})")
  string(FIND "${report}" "${want}" at)
  if(at EQUAL -1)
    fail("the report lacks \"${want}\":\n${report}")
  endif()
endforeach()
foreach(want "[crash] warning: the last run crashed; its report is \"${reports}\""
    "[platform] info: notice on screen: Tessavor closed unexpectedly last time. A report was saved: ${reports}")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    fail("the start after the crash did not say \"${want}\":\n${err}")
  endif()
endforeach()

run_game("")
if(NOT code EQUAL 0)
  fail("the second start after the crash failed (${code}):\n${err}")
endif()
if(err MATCHES "last run crashed|notice on screen")
  fail("the second start after the crash told of it again:\n${err}")
endif()

# Three runs, three logs; the crashed run's is the oldest, and the player's folders got nothing.
foreach(n "" ".1" ".2")
  if(NOT EXISTS ${save}/tessavor.log${n})
    fail("no ${save}/tessavor.log${n}")
  endif()
endforeach()
file(READ ${save}/tessavor.log.2 crashed_log)
if(NOT crashed_log MATCHES "crashing on purpose")
  fail("tessavor.log.2 is not the crashed run's log:\n${crashed_log}")
endif()
if(EXISTS ${WORK}/home/data/tessavor)
  file(GLOB_RECURSE littered ${WORK}/home/data/tessavor/*)
  if(littered)
    fail("a run with --store wrote into the default data folder: ${littered}")
  endif()
endif()
