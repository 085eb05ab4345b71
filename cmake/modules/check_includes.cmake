# Refuses the includes that would get round a library's include path (cmake/modules/layers.cmake):
# a quoted or angled path with "." or ".." in it, an absolute path, and (in src/) a bare name,
# which the compiler looks for beside the including file before anywhere else. Every such line
# is listed as FILE:LINE; the check fails when there is one.
#
#   cmake -DFILES=<file;...> -DROOT=<source root> [-DSTAMP=<file to touch on success>]
#         -P check_includes.cmake
if(NOT DEFINED FILES OR NOT DEFINED ROOT)
  message(FATAL_ERROR "check_includes: FILES and ROOT are required")
endif()

set(bad)
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  set(in_src FALSE)
  if(rel MATCHES "^src/")
    set(in_src TRUE)
  endif()
  # Only include lines are taken apart (a whole file would not survive CMake's ';' lists); a
  # line's number comes from counting the newlines before it.
  file(READ ${file} text)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(why)
    if(path MATCHES "^/")
      set(why "an absolute path")
    elseif(path MATCHES "(^|/)\\.\\.?(/|$)")
      set(why "a relative escape")
    elseif(in_src AND quote STREQUAL "\"" AND NOT path MATCHES "/")
      set(why "a bare name, found beside the file whatever the library sees")
    endif()
    if(why)
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" newlines "${before}")
      list(LENGTH newlines number)
      math(EXPR number "${number} + 1")
      list(APPEND bad "${rel}:${number}: #include \"${path}\" is ${why}; name the header from its layer's folder (\"engine/node.h\")")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "includes that get round the layers:\n${text}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
