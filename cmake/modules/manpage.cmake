# Makes the manual page from the game's own --help, so the page and the program never disagree:
#   cmake -DGAME=... -DTEMPLATE=tessavor.6.in -DOUT=tessavor.6 [-D<variable>=...] -P manpage.cmake
# The template's @MANPAGE_SYNOPSIS@, @MANPAGE_OPTIONS@ and @MANPAGE_SCENARIOS@ become the usage
# line, the options (the help up to its first blank line) and the rest of the help; its other
# @-names are the variables given with -D. OUT.gz is written beside OUT, as Debian ships pages.
#
# The help's shape: "usage: ..." first; a line indented by two spaces is a term, then two or
# more spaces and its description; a line indented further goes on with that description; a
# line at the margin is running text.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GAME} --help RESULT_VARIABLE code OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${GAME} --help failed (${code}): ${err}")
endif()

# Characters CMake's lists would take for their own are held aside while the help is split.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# Text as roff reads it: a backslash is \e, a dash in an option is a minus sign.
function(roff text out_var)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|[ (,|/])--" "\\1\\\\-\\\\-" text "${text}")
  string(REGEX REPLACE "(^|[ (,|/])-([a-z])" "\\1\\\\-\\2" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  # A line of the page must not start with a control character.
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(MANPAGE_SYNOPSIS "")
set(MANPAGE_OPTIONS "")
set(MANPAGE_SCENARIOS "")
set(section MANPAGE_OPTIONS)
set(in_text FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: ([^ ]+)(.*)$")
    roff("${CMAKE_MATCH_2}" rest)
    set(MANPAGE_SYNOPSIS "\\fB${CMAKE_MATCH_1}\\fR${rest}")
  elseif(line STREQUAL "")
    if(section STREQUAL "MANPAGE_OPTIONS" AND NOT MANPAGE_OPTIONS STREQUAL "")
      set(section MANPAGE_SCENARIOS)
    endif()
    set(in_text FALSE)
  elseif(line MATCHES "^  [^ ]")
    string(STRIP "${line}" item)
    if(item MATCHES "^(.*[^ ])   *([^ ].*)$")
      set(term "${CMAKE_MATCH_1}")
      set(description "${CMAKE_MATCH_2}")
    else()
      set(term "${item}")
      set(description "")
    endif()
    roff("${term}" term)
    roff("${description}" description)
    string(APPEND ${section} ".TP\n\\fB${term}\\fR\n")
    if(NOT description STREQUAL "")
      string(APPEND ${section} "${description}\n")
    endif()
    set(in_text FALSE)
  elseif(line MATCHES "^   ")
    string(STRIP "${line}" more)
    roff("${more}" more)
    string(APPEND ${section} "${more}\n")
  else()
    roff("${line}" text)
    if(NOT in_text)
      string(APPEND ${section} ".PP\n")
      set(in_text TRUE)
    endif()
    string(APPEND ${section} "${text}\n")
  endif()
endforeach()
foreach(part MANPAGE_SYNOPSIS MANPAGE_OPTIONS MANPAGE_SCENARIOS)
  string(STRIP "${${part}}" ${part})
  if(${part} STREQUAL "")
    message(FATAL_ERROR "the help of ${GAME} gave no ${part}: is it still shaped as this script reads it?")
  endif()
endforeach()

configure_file(${TEMPLATE} ${OUT} @ONLY)
# Debian's compression for manual pages: the most, with no name or time in the header.
execute_process(COMMAND gzip -9nc ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUT}")
endif()
