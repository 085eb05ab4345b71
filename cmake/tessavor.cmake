# The game: the application shell, the hub, the play modes, and the desktop entry.
file(GLOB_RECURSE TESSAVOR_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/hub/*.cpp
  ${CMAKE_SOURCE_DIR}/src/modes/*.cpp)
add_library(game_app STATIC ${TESSAVOR_APP_SOURCES})
target_include_directories(game_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(game_app PUBLIC game_state engine_scenario engine_physics engine_ui engine_diagnostics
  engine_particles PRIVATE tessavor_warnings)

add_library(engine_scenario STATIC
  ${CMAKE_SOURCE_DIR}/src/engine/scenario.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/scenario_condition.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/scenario_pattern.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/scenario_record.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/scenario_runner.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/scenario_values.cpp)
target_link_libraries(engine_scenario PUBLIC engine_core engine_gfx engine_ui engine_store
  engine_physics PRIVATE tessavor_warnings)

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
