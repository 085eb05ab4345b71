# Tests of the engine core: scene graph, actions, timers, director, input, sprites and buttons.
set(_engine_core_tests
  node_test.cpp actions_test.cpp scheduler_test.cpp director_test.cpp input_test.cpp
  button_test.cpp random_test.cpp asset_paths_test.cpp)
list(TRANSFORM _engine_core_tests PREPEND ${CMAKE_SOURCE_DIR}/tests/engine/)
set(_engine_core_present)
foreach(src IN LISTS _engine_core_tests)
  if(EXISTS ${src})
    list(APPEND _engine_core_present ${src})
  endif()
endforeach()
if(_engine_core_present)
  add_executable(engine_core_tests ${_engine_core_present})
  target_include_directories(engine_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine)
  target_link_libraries(engine_core_tests PRIVATE engine_core GTest::gtest_main tessavor_warnings)
  gtest_discover_tests(engine_core_tests DISCOVERY_TIMEOUT 60)
endif()
