# A few seconds of the fuzzer (every reader, a fixed seed): under the asan preset a read past a
# buffer or an undefined operation in a reader of hostile files fails it, with the case to replay.
add_test(NAME fuzz.smoke
  COMMAND $<TARGET_FILE:tessavor_fuzz> --work ${CMAKE_BINARY_DIR}/fuzz-smoke --seed 1 --cases 150)
set_tests_properties(fuzz.smoke PROPERTIES TIMEOUT 600
  FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer;runtime error:;tessavor_fuzz: FAILED")
