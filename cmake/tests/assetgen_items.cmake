# The generator's item families (katanas, gems, materials, monsters), drawn straight into a
# scratch folder: what the game's screens rely on when they place, scale and tint them.
add_executable(assetgen_items_test
  tests/tools/assetgen_items_test.cpp
  tools/assetgen/output.cpp tools/assetgen/draw_util.cpp
  tools/assetgen/katanas.cpp tools/assetgen/gems.cpp tools/assetgen/materials.cpp
  tools/assetgen/monsters.cpp)
target_include_directories(assetgen_items_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen)
target_link_libraries(assetgen_items_test PRIVATE assetgen_stb PkgConfig::CAIRO Threads::Threads GTest::gtest_main
  tessavor_warnings)
# Drawing is the slow part: optimise it in every build type (sanitizers stay on under asan).
target_compile_options(assetgen_items_test PRIVATE -O2)
gtest_discover_tests(assetgen_items_test DISCOVERY_TIMEOUT 60)
