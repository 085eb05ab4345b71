# The game's ground: the store's key table, the small services of src/common (each a library of
# its own, so that a user pulls only what it needs), the languages and the records in the store.
# Bottom to top:
#   data_keys            the key table, the material table and the record layouts (names only)
#   game_codec           the '|' codec, saturating numbers and compact numbers (pure)
#   common_*             one service each; common_host_calls alone reaches the host
#   game_i18n            the language manager
#   game_data            KataDAO, GemDAO, MonsDAO, QuestDAO and the purse
#   common_fast_code     FastCode, the game's one door to the services
#   game_state           all of the above, for the scenes

tessavor_layer(data_keys FILES src/data/store_keys.h src/data/materials.h src/data/records.h)

tessavor_layer(game_codec FILES src/common/codec.* src/common/numbers.* src/common/compact_number.*)
tessavor_layer(common_random FILES src/common/percent_roll.* LINKS engine_base)
tessavor_layer(common_store_add FILES src/common/store_add.* LINKS game_codec engine_store)
tessavor_layer(common_time_text FILES src/common/time_text.* LINKS engine_base)
tessavor_layer(common_sound FILES src/common/sound.* LINKS data_keys engine_audio engine_store)
tessavor_layer(common_host_calls FILES src/common/host_calls.*
  LINKS common_store_add data_keys engine_base tessavor_host)
tessavor_layer(common_gift_codes FILES src/common/gift_codes.*
  LINKS game_codec data_keys engine_base engine_store)
target_include_directories(common_gift_codes PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
tessavor_layer(common_labels FILES src/common/labels.*
  USES engine_core engine_gfx
  LINKS game_i18n)

tessavor_layer(game_i18n FILES src/i18n/*
  USES engine_gfx game_codec
  LINKS data_keys engine_store)
target_include_directories(game_i18n PRIVATE ${RAPIDJSON_INCLUDE_DIRS})

tessavor_layer(game_data FILES src/data/*.cpp src/data/*_dao.h src/data/purse.h
  USES data_keys engine_core
  LINKS game_codec common_random common_store_add game_i18n engine_store engine_physics)

tessavor_layer(common_fast_code FILES src/common/fast_code.*
  USES common_gift_codes common_labels common_sound
  LINKS game_codec common_random common_store_add common_time_text common_host_calls)

# What a scene builds on from here (the host stays behind common_host_calls).
add_library(game_state INTERFACE)
target_link_libraries(game_state INTERFACE data_keys game_codec common_random common_store_add
  common_time_text common_sound common_host_calls common_gift_codes common_labels game_i18n
  game_data common_fast_code engine_store)
