# A damaged German language file in an otherwise whole asset tree: the game starts at once, logs
# one line for what it left out and shows English for it.
# cmake -DGAME=... -DASSET_DIR=... -DWORK=... -DSCENARIO=... -DCASE=huge|long_text|repeated -P ...
#   huge: the file past the size the game reads (every text English);
#   long_text: one text far longer than any the game shows (that text English, the rest German);
#   repeated: every text repeated 2,000 times over (3.2 MB), each past the length (all English).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/language)
file(GLOB parts RELATIVE ${ASSET_DIR} ${ASSET_DIR}/*)
foreach(part IN LISTS parts)
  if(NOT part STREQUAL "language")
    file(CREATE_LINK ${ASSET_DIR}/${part} ${WORK}/assets/${part} SYMBOLIC)
  endif()
endforeach()
file(GLOB files ${ASSET_DIR}/language/*)
file(COPY ${files} DESTINATION ${WORK}/assets/language)
set(german ${WORK}/assets/language/gr.json)
file(READ ${german} json)
if(CASE STREQUAL "huge")
  string(REPEAT "Verbesserungen " 40000 pad)  # 600,000 bytes
  string(JSON json SET "${json}" zzPad "\"${pad}\"")
  set(want_upd "Upgrades")
  set(hp_from en)
  set(want_log "language/gr.json is larger than")
elseif(CASE STREQUAL "long_text")
  string(REPEAT "Verbesserungen " 1000 long)  # 15,000 bytes
  string(JSON json SET "${json}" upd "\"${long}\"")
  set(want_upd "Upgrades")
  set(hp_from gr)
  set(want_log "language/gr.json: 1 text longer than")
elseif(CASE STREQUAL "repeated")
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${json}" ${i})
    string(JSON value GET "${json}" ${key})
    string(REPEAT "${value}" 2000 value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(JSON json SET "${json}" ${key} "\"${value}\"")
  endforeach()
  set(want_upd "Upgrades")
  set(hp_from en)
  set(want_log "language/gr.json is larger than")
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
file(WRITE ${german} "${json}")
file(SIZE ${german} size)
message(STATUS "gr.json: ${size} bytes")

# The HP row's name: German where the file still gives it.
file(READ ${ASSET_DIR}/language/${hp_from}.json names)
string(JSON hp GET "${names}" upHp)
file(READ ${SCENARIO} script)
file(WRITE ${WORK}/check.scn
  "${script}expect text lbUpd \"${want_upd}\"\nexpect text lbhP \"${hp}: Lv1 \"\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config
    ${GAME} --headless --assets ${WORK}/assets --lang de --store ${WORK}/store.sqlite
    --script ${WORK}/check.scn
  RESULT_VARIABLE code
  ERROR_VARIABLE err
  OUTPUT_VARIABLE out
  TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit status ${code}, expected 0\n${err}")
endif()
string(REGEX MATCHALL "\\[lang\\][^\n]*" lines "${err}")
list(FILTER lines INCLUDE REGEX "gr\\.json")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one log line about gr.json, got ${count}:\n${err}")
endif()
string(FIND "${lines}" "${want_log}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected \"${want_log}\" in the log line, got: ${lines}")
endif()
message(STATUS "${lines}")
