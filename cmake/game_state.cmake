# Game state and shared services: FastCode and the '|' codec, the store keys, the katana, gem,
# monster and quest records, and the language manager.
add_library(game_codec STATIC
  src/common/codec.cpp
  src/common/percent_roll.cpp
  src/common/numbers.cpp
  src/common/compact_number.cpp
)
target_include_directories(game_codec PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(game_codec PUBLIC engine_base PRIVATE tessavor_warnings)

add_library(game_state STATIC
  src/common/store_add.cpp
  src/common/fast_code.cpp
  src/data/kata_dao.cpp
  src/data/gem_dao.cpp
  src/data/mons_dao.cpp
  src/data/quest_dao.cpp
  src/data/purse.cpp
  src/i18n/language_manager.cpp
)
target_include_directories(game_state PUBLIC ${CMAKE_SOURCE_DIR}/src PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
# Some of these engine targets are still being written; link each once it exists.
target_link_libraries(game_state
  PUBLIC game_codec engine_core engine_gfx
    $<TARGET_NAME_IF_EXISTS:engine_store>
    $<TARGET_NAME_IF_EXISTS:engine_audio>
    $<TARGET_NAME_IF_EXISTS:engine_physics>
    $<TARGET_NAME_IF_EXISTS:tessavor_host>
  PRIVATE tessavor_warnings)
