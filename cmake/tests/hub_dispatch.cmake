# The hub's build and its button dispatch on a real hub: the generated assets and fonts, the in-memory store,
# the recording audio engine, the headless renderer.
add_executable(hub_dispatch_test tests/game/hub_dispatch_test.cpp tests/game/hub_build_test.cpp)
target_link_libraries(hub_dispatch_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(hub_dispatch_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(hub_dispatch_test tessavor_assets)
gtest_discover_tests(hub_dispatch_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
