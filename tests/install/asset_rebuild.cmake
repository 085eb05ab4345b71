# Deleting one drawn picture makes the next build draw it again, the same bytes, and a build after
# that has nothing to do: every drawn file is a declared output of the drawing step.
#   cmake -DBUILD_DIR=... -DASSET_DIR=... -DMANIFEST=... -P asset_rebuild.cmake
# It rebuilds in the tree under test, so ctest runs it alone (RUN_SERIAL).
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

file(STRINGS ${MANIFEST} drawn REGEX "\\.png$")
list(LENGTH drawn count)
if(count LESS 100)
  fail("${MANIFEST} lists only ${count} pictures")
endif()
math(EXPR middle "${count} / 2")
list(GET drawn ${middle} picture)
set(file ${ASSET_DIR}/${picture})
file(SHA256 ${file} before)
file(REMOVE ${file})

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target tessavor_assets
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  fail("the rebuild failed (${code}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${file})
  fail("deleting ${picture} and building again did not draw it again:\n${out}")
endif()
file(SHA256 ${file} after)
if(NOT before STREQUAL after)
  fail("${picture} came back with other bytes")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target tessavor_assets
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "Drawing the asset tree" at)
if(NOT code EQUAL 0 OR NOT at EQUAL -1)
  fail("a build with nothing changed drew the tree again (${code}):\n${out}\n${err}")
endif()
