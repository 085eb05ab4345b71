# Builds one probe target of the layer tests and checks the outcome:
#   cmake -DBUILD_DIR=<build tree> -DTARGET=<probe> -DEXPECT=builds|fails "-DTEXT=<output>"
#         -P build_probe.cmake
# "fails" needs the build to fail with TEXT in its output (the reason the test is about), so that
# a probe broken in another way does not pass.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "builds")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build, but:\n${out}")
  endif()
elseif(EXPECT STREQUAL "fails")
  if(code EQUAL 0)
    message(FATAL_ERROR "${TARGET} should not build, but it did:\n${out}")
  endif()
  string(FIND "${out}" "${TEXT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed, but not with \"${TEXT}\":\n${out}")
  endif()
else()
  message(FATAL_ERROR "build_probe: EXPECT is builds or fails, not \"${EXPECT}\"")
endif()
