# What every test may use (tests/support): a temporary folder per test, and the disk that can be
# made full for the tests of failed writes. tessavor_test() links it into each test.
add_library(test_support STATIC tests/support/temp_folder.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(test_support PUBLIC GTest::gtest PRIVATE tessavor_warnings)

tessavor_test(temp_folder_test SOURCES tests/support/temp_folder_test.cpp)
