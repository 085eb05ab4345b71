# The built asset tree: every named path loads, fonts cover their languages, generation repeats.
pkg_check_modules(TEST_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
tessavor_test(assets_test ASSETS
  SOURCES tests/game/assets_test.cpp
  LIBS engine_particles SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
    PkgConfig::TEST_VORBISFILE
  INCLUDES ${RAPIDJSON_INCLUDE_DIRS}
  DEFINES
    TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}"
    TESSAVOR_ASSET_LIST="${CMAKE_SOURCE_DIR}/tests/game/asset_paths.txt"
    TESSAVOR_ASSETGEN="$<TARGET_FILE:assetgen>")
