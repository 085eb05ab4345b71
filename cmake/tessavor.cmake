# The game's scenes and the desktop entry. Bottom to top:
#   app_kit     what every scene is built with: the scene skeleton (SceneLayer), the panel kit,
#               the layout, the save warning, and the doors between scenes (app/scenes.h)
#   game_hub    the hub, MainMenu and its panels: sees no mode
#   mode_*      the play modes (cmake/modes.cmake): see no hub and no other mode
#   game_app    start-up, the loading scene, the command line and the scene factory, the one
#               place that knows every scene
#   tessavor    the executable

# What a scene may build on, besides app_kit.
set(TESSAVOR_SCENE_USES game_state engine_core engine_gfx engine_ui engine_particles
  engine_physics engine_store engine_audio)

set(_app_kit_files src/app/scene_layer.* src/app/panel_kit.* src/app/amount_tips.* src/app/save_warning.*
  src/app/layout.h src/app/scenes.*)
tessavor_layer(app_kit FILES ${_app_kit_files} USES ${TESSAVOR_SCENE_USES})

tessavor_layer(game_hub FILES src/hub/* USES app_kit ${TESSAVOR_SCENE_USES})

tessavor_layer(game_app
  FILES src/app/*
  EXCLUDE ${_app_kit_files}
  USES app_kit game_hub ${TESSAVOR_MODES} engine_scenario engine_diagnostics)

# The desktop entry; the browser's is in web.cmake.
if(NOT EMSCRIPTEN)
  add_executable(tessavor ${CMAKE_SOURCE_DIR}/src/main.cpp)
  target_compile_definitions(tessavor PRIVATE TESSAVOR_VERSION="${PROJECT_VERSION}"
    TESSAVOR_APP_ID="${TESSAVOR_APP_ID}")
  target_link_libraries(tessavor PRIVATE game_app engine_gfx engine_audio tessavor_host
    tessavor_warnings)
  add_dependencies(tessavor tessavor_assets)
  # The game's own functions in its dynamic symbol table, so that a crash report names them even
  # in a build stripped of its debug information (the package's).
  set_target_properties(tessavor PROPERTIES ENABLE_EXPORTS ON)
endif()
