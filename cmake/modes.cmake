# The play modes, a library each, and each mode's pure rules in a library of their own.
#
#   tessavor_mode(<mode> [USES <target>...] [RULES_USE <target>...])
#
# takes every file of src/modes/<mode>/: <mode>_rules.* make the library mode_<mode>_rules, the
# rest mode_<mode>. A mode builds on app_kit, the game's state and the engine's scene parts
# (TESSAVOR_SCENE_USES, cmake/tessavor.cmake), on its own rules, on the game's store and dice as
# the rules take them (modes_store_values) and on what USES names (gate defence and the tower:
# the battle core, mode_battle). It sees neither the hub nor another mode. The rules see what
# they are handed (modes_rules_io: values and dice), the key and material tables, the codec and
# numbers, the engine's ground floor (log, geometry) and whatever RULES_USE names (the battle
# core's rules): not the scene graph and not the store. A new file in a mode's folder joins its
# library at the next build; a new mode is one line here and one door in the app's scene factory.

# What every mode's rules are handed (src/modes/rules_io.*: the dice draw by the random engine's
# own rules), and the game's own store and random engine behind it for the scenes
# (src/modes/store_values.*).
tessavor_layer(modes_rules_io FILES src/modes/rules_io.* LINKS game_codec common_random engine_base)
tessavor_layer(modes_store_values FILES src/modes/store_values.*
  USES modes_rules_io
  LINKS engine_base engine_store)

set(TESSAVOR_MODES)

function(tessavor_mode mode)
  cmake_parse_arguments(PARSE_ARGV 1 M "" "" "USES;RULES_USE")
  set(dir src/modes/${mode})
  file(GLOB rules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/${mode}_rules.*)
  set(mode_uses app_kit modes_store_values ${TESSAVOR_SCENE_USES} ${M_USES})
  if(rules)
    tessavor_layer(mode_${mode}_rules
      FILES ${dir}/${mode}_rules.*
      USES modes_rules_io data_keys game_codec engine_base ${M_RULES_USE})
    list(APPEND mode_uses mode_${mode}_rules)
  endif()
  tessavor_layer(mode_${mode} FILES ${dir}/* EXCLUDE ${dir}/${mode}_rules.* USES ${mode_uses})
  set(TESSAVOR_MODES ${TESSAVOR_MODES} mode_${mode} PARENT_SCOPE)
endfunction()

tessavor_mode(battle)
tessavor_mode(gathering)
tessavor_mode(forge)
tessavor_mode(gem)
tessavor_mode(gate USES mode_battle RULES_USE mode_battle_rules)
tessavor_mode(tower USES mode_battle RULES_USE mode_battle_rules)
