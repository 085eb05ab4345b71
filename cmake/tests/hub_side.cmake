# The hub's quest panel and side panels in-process: real hub scenes on the offscreen renderer
# with the built assets.
add_executable(hub_side_test tests/game/hub_side_test.cpp)
target_link_libraries(hub_side_test PRIVATE game_app engine_gfx engine_render engine_audio tessavor_host
  GTest::gtest_main tessavor_warnings)
add_dependencies(hub_side_test tessavor_assets)
gtest_discover_tests(hub_side_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
