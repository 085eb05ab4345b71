# The manual page reads cleanly (man and groff have nothing to warn about) and names every
# option and scenario command of the game's --help.
#   cmake -DGAME=... -DPAGE=.../tessavor.6 -DMAN=... -P manpage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=100 LC_ALL=C.UTF-8
    ${MAN} --warnings -E UTF-8 -l ${PAGE}
  RESULT_VARIABLE code OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT code EQUAL 0 OR NOT warnings STREQUAL "")
  fail("man -l ${PAGE} (${code}) says:\n${warnings}")
endif()
foreach(heading NAME SYNOPSIS DESCRIPTION OPTIONS "SCENARIO FILES" FILES BUGS)
  if(NOT page MATCHES "\n${heading}\n")
    fail("the manual page has no ${heading} section:\n${page}")
  endif()
endforeach()

execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help)
string(REPLACE ";" "," help "${help}")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  # Each term: the first words of a line indented by two spaces.
  if(line MATCHES "^  ([^ ]+( [^ ]+)?)")
    string(FIND "${page}" "${CMAKE_MATCH_1}" at)
    if(at EQUAL -1)
      fail("the manual page lacks \"${CMAKE_MATCH_1}\" of --help")
    endif()
  endif()
endforeach()
