# Game-state tests. The codec's need only the engine's ground floor; the rest run on the real
# in-memory store, audio recorder, host stand-in and the null renderer.
tessavor_test(game_codec_test SOURCES tests/game/codec_test.cpp LIBS game_codec common_random engine_base)

foreach(name fast_code kata_dao gem_dao mons_dao quest_dao language_manager)
  tessavor_test(game_${name}_test SOURCES tests/game/${name}_test.cpp
    LIBS game_state engine_render engine_audio engine_physics tessavor_host
    INCLUDES ${RAPIDJSON_INCLUDE_DIRS}
    DEFINES TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
endforeach()
# The shipped language files are also measured in their fonts and checked against the source,
# so this one reads the built asset tree's fonts and the game's sources.
tessavor_test(game_language_files_test ASSET_DATA SOURCES tests/game/language_files_test.cpp
  LIBS game_state engine_render
  INCLUDES ${RAPIDJSON_INCLUDE_DIRS}
  DEFINES
    TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    TESSAVOR_BUILT_ASSETS="${TESSAVOR_ASSET_DIR}"
    TESSAVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
# The purse's rules, and a look through the game's sources that nothing else writes the money.
tessavor_test(game_purse_test SOURCES tests/game/purse_test.cpp
  LIBS game_state engine_render
  DEFINES
    TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    TESSAVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
