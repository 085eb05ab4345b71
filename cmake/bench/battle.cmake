# A crowded gate-defence frame (level 500, 200 slimes, the katana cutting through) against the
# same battle with no slime, in the same run; and the soak run of half an hour of battles.
foreach(name battle_bench battle_soak)
  add_executable(${name} bench/${name}.cpp)
  target_link_libraries(${name} PRIVATE game_app engine_render tessavor_host benchmark::benchmark tessavor_warnings)
  target_compile_definitions(${name} PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
  add_dependencies(${name} tessavor_assets)
endforeach()
