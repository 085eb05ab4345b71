# The scroll view and the text box, driven through the real director and input dispatch.
foreach(name scroll_view edit_box)
  add_executable(${name}_test tests/engine/${name}_test.cpp)
  target_link_libraries(${name}_test PRIVATE engine_ui GTest::gtest_main tessavor_warnings)
  gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
