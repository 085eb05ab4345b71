# tessavor_layer(): one library of the game or the engine, seeing only what it builds on.
#
#   tessavor_layer(<target>
#     FILES <file or glob>...   sources and headers, relative to the source root; globs are
#                               re-read when files come and go
#     [EXCLUDE <glob>...]       files the globs caught that belong to another library
#     [USES <target>...]        what it builds on: their headers are visible here and to whoever
#                               uses this one, and they are linked
#     [LINKS <target>...]       linked, and their headers visible to this library's own files
#                               only (third-party libraries an implementation needs)
#   )
#
# Why: every header is reached as "<folder>/<file>.h" from the source root, but no library gets
# the source root on its include path. Each library's headers are linked into a folder of its
# own under the build tree (layers/<target>/), laid out as under src/, and a library's include
# path is that folder plus those of what it USES. An include of a header from a library it does
# not build on is then "No such file" at compile time. A check run before the library compiles
# refuses what would get round that: "../", "./", absolute paths, and bare names that would be
# found beside the including file.
#
# A typical play mode (src/modes/<mode>/): see tessavor_mode() in cmake/modes.cmake.

set(TESSAVOR_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set(_tessavor_include_check ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# The staged folders are laid anew at every configure, so a header that moved to another
# library (or went) is no longer visible where it was.
file(REMOVE_RECURSE ${TESSAVOR_LAYER_ROOT})

function(tessavor_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FILES;EXCLUDE;USES;LINKS")
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tessavor_layer(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  set(patterns ${L_FILES})
  list(TRANSFORM patterns PREPEND ${CMAKE_SOURCE_DIR}/)
  file(GLOB files CONFIGURE_DEPENDS ${patterns})
  foreach(pattern IN LISTS L_EXCLUDE)
    file(GLOB excluded CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
    if(excluded)
      list(REMOVE_ITEM files ${excluded})
    endif()
  endforeach()
  # A folder's notes (README.md) are no part of its library.
  list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
  if(NOT files)
    message(FATAL_ERROR "tessavor_layer(${name}): no file matches ${L_FILES}")
  endif()
  list(SORT files)
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")

  # Headers are staged by their path under src/ (or under the source root for anything else).
  set(stage ${TESSAVOR_LAYER_ROOT}/${name})
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${header})
    if(rel MATCHES "^\\.\\.")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
    endif()
    get_filename_component(dir ${stage}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${header} ${stage}/${rel} SYMBOLIC)
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
    target_link_libraries(${name} PRIVATE ${L_LINKS} tessavor_warnings)
  else()
    # Headers only: nothing to compile, only what users see.
    add_library(${name} INTERFACE ${headers})
    set(scope INTERFACE)
    if(L_LINKS)
      message(FATAL_ERROR "tessavor_layer(${name}): LINKS needs sources that use them")
    endif()
  endif()
  target_include_directories(${name} ${scope} ${stage})
  if(L_USES)
    target_link_libraries(${name} ${scope} ${L_USES})
  endif()

  tessavor_check_includes(${name} ${files})
  if(NOT sources)
    # Nothing compiles a header-only library by itself: check it with every build.
    set_target_properties(${name}_includes PROPERTIES EXCLUDE_FROM_ALL FALSE)
  endif()
endfunction()

# tessavor_check_includes(<target> <file>...): runs the include check on the files before the
# target builds (target <target>_includes).
function(tessavor_check_includes target)
  set(stamp ${TESSAVOR_LAYER_ROOT}/${target}.includes-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${ARGN}" -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
      -P ${_tessavor_include_check}
    DEPENDS ${ARGN} ${_tessavor_include_check}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(${target} ${target}_includes)
  endif()
endfunction()
