# The Debian package made from this build, checked by lintian as Debian checks its own: no
# error, warning or pedantic tag (only the overrides the package carries, each with its reason).
# Informational tags are shown, not failed on. A build without optimisation (Debug, the
# sanitizer build) cannot use the checked string functions, which lintian reports as such.
#   cmake -DBUILD_DIR=... -DWORK=... -DLINTIAN=... -P lintian.cmake
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# cpack itself, not the package target: it installs what is built and builds nothing.
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB deb ${WORK}/tessavor_*.deb)
if(NOT code EQUAL 0 OR NOT deb)
  fail("cpack made no package (${code}):\n${out}\n${err}")
endif()
execute_process(
  COMMAND ${LINTIAN} --pedantic --display-info --fail-on error,warning,pedantic ${deb}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian --pedantic --display-info ${deb}:\n${out}")
if(NOT code EQUAL 0)
  fail("lintian finds fault with the package (${code}):\n${out}\n${err}")
endif()
