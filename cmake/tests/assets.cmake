# The built asset tree: every named path loads, fonts cover their languages, generation repeats.
add_executable(assets_test tests/game/assets_test.cpp)
target_link_libraries(assets_test PRIVATE engine_particles SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  GTest::gtest_main tessavor_warnings)
target_include_directories(assets_test PRIVATE ${CMAKE_SOURCE_DIR}/src ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(assets_test PRIVATE
  TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}"
  TESSAVOR_ASSET_LIST="${CMAKE_SOURCE_DIR}/tests/game/asset_paths.txt"
  TESSAVOR_ASSETGEN="$<TARGET_FILE:assetgen>")
add_dependencies(assets_test tessavor_assets)
gtest_discover_tests(assets_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
