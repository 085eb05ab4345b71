# Game-state tests. The codec's need only the engine's ground floor; the rest run on the real
# in-memory store, audio recorder, host stand-in and the null renderer.
add_executable(game_codec_test tests/game/codec_test.cpp)
target_link_libraries(game_codec_test PRIVATE game_codec GTest::gtest_main tessavor_warnings)
gtest_discover_tests(game_codec_test)

foreach(name fast_code kata_dao gem_dao mons_dao quest_dao language_manager language_files)
  add_executable(game_${name}_test tests/game/${name}_test.cpp)
  target_link_libraries(game_${name}_test PRIVATE game_state engine_render GTest::gtest_main
    tessavor_warnings)
  target_include_directories(game_${name}_test PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
  target_compile_definitions(game_${name}_test PRIVATE
    TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  gtest_discover_tests(game_${name}_test
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
# The shipped language files are also measured in their fonts and checked against the source,
# so this one reads the built asset tree's fonts and the game's sources.
target_compile_definitions(game_language_files_test PRIVATE
  TESSAVOR_BUILT_ASSETS="${TESSAVOR_ASSET_DIR}"
  TESSAVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
add_dependencies(game_language_files_test tessavor_asset_data)
