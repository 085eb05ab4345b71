# The store on real SQLite files: reading rules, failed writes, lock, backups, broken files,
# and the writer killed at random moments.
foreach(name store store_crash store_startup store_transfer)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/engine/${name}_test.cpp)
    add_executable(${name}_test tests/engine/${name}_test.cpp)
    target_link_libraries(${name}_test PRIVATE engine_store SQLite::SQLite3 GTest::gtest_main tessavor_warnings)
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
  endif()
endforeach()
