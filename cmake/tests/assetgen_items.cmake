# The generator's item families (katanas, gems, materials, monsters), drawn straight into a
# scratch folder: what the game's screens rely on when they place, scale and tint them.
# Drawing is the slow part: optimised in every build type (sanitizers stay on under asan).
tessavor_test(assetgen_items_test OPTIMISE
  SOURCES tests/tools/assetgen_items_test.cpp
    tools/assetgen/output.cpp tools/assetgen/draw_util.cpp
    tools/assetgen/katanas.cpp tools/assetgen/gems.cpp tools/assetgen/materials.cpp
    tools/assetgen/monsters.cpp
  INCLUDES tools/assetgen
  LIBS assetgen_stb PkgConfig::CAIRO Threads::Threads)

# The web app's icons, drawn straight into a scratch folder.
tessavor_test(web_icons_test
  SOURCES tests/tools/web_icons_test.cpp
    tools/assetgen/output.cpp tools/assetgen/paint.cpp tools/assetgen/desktop_icons.cpp
  INCLUDES tools/assetgen
  LIBS assetgen_stb PkgConfig::CAIRO PkgConfig::ASSETGEN_TEXT PkgConfig::FONTCONFIG Threads::Threads)
