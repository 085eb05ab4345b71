# The layers hold: a header from a library that a library does not build on is not found when
# it compiles, and an include that gets round the include path is refused. Each case builds a
# probe in one library's context (linked to it as its own sources are); the cases that must
# build show that a failing one fails for the reason it names.
set(_probe_cases
  # name                  context              header or file           expect
  "gate_battle            mode_gate            modes/battle/battle_layer.h builds"
  "gate_itself            mode_gate            modes/gate/play_out.h    builds"
  "gate_hub               mode_gate            hub/main_menu.h          fails"
  "gate_forge             mode_gate            modes/forge/play_craft.h fails"
  "tower_gate             mode_tower           modes/gate/play_out.h    fails"
  "hub_itself             game_hub             hub/main_menu.h          builds"
  "hub_gate               game_hub             modes/gate/play_out.h    fails"
  "battle_rules_random    mode_battle_rules    engine/random.h          builds"
  "battle_rules_nodes     mode_battle_rules    engine/node.h            fails"
  "battle_rules_store     mode_battle_rules    engine/store.h           fails"
  "battle_rules_screen    mode_battle_rules    modes/battle/battle_layer.h fails"
  "gate_rules_battle      mode_gate_rules      modes/battle/battle_rules.h builds"
  "gate_rules_screen      mode_gate_rules      modes/gate/play_out.h    fails"
  "forge_rules_store      mode_forge_rules     engine/store.h           fails"
  "gem_rules_nodes        mode_gem_rules       engine/sprite.h          fails"
  "rules_io_store         modes_rules_io       engine/store.h           fails"
  "engine_itself          engine_ui            engine/edit_box.h        builds"
  "engine_game            engine_ui            app/panel_kit.h          fails"
  "engine_codec           engine_core          common/codec.h           fails"
  "labels_host            common_labels        host/host.h              fails"
  "data_door              game_data            common/fast_code.h       fails"
  "app_kit_hub            app_kit              hub/main_menu.h          fails"
  "app_every_scene        game_app             modes/tower/play_tower.h builds"
  "gate_escape            mode_gate            escape.cpp               escapes")

foreach(entry IN LISTS _probe_cases)
  string(REGEX REPLACE " +" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 context)
  list(GET fields 2 header)
  list(GET fields 3 expect)
  set(target layer_probe_${name})
  if(expect STREQUAL "escapes")
    set(source ${CMAKE_SOURCE_DIR}/tests/layers/${header})
    set(text "is a relative escape")
    set(expect fails)
  else()
    set(source ${CMAKE_SOURCE_DIR}/tests/layers/probe.cpp)
    set(text "${header}: No such file or directory")
  endif()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${target} PRIVATE ${context})
  target_compile_definitions(${target} PRIVATE "PROBE_INCLUDE=\"${header}\"")
  tessavor_check_includes(${target} ${source})
  add_test(NAME layers.${name}
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DTARGET=${target} -DEXPECT=${expect}
      "-DTEXT=${text}" -P ${CMAKE_SOURCE_DIR}/tests/layers/build_probe.cmake)
  # One build at a time in the tree.
  set_tests_properties(layers.${name} PROPERTIES RESOURCE_LOCK build_tree)
endforeach()
