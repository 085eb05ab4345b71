# Damaged and hostile files met by the real game: language files past what it reads.
set(_hostile ${CMAKE_SOURCE_DIR}/tests/hostile)
foreach(case huge long_text repeated)
  add_test(NAME hostile.language.${case}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DASSET_DIR=${TESSAVOR_ASSET_DIR}
      -DWORK=${CMAKE_BINARY_DIR}/hostile/language-${case} -DCASE=${case}
      -DSCENARIO=${_hostile}/language_german.scn -P ${_hostile}/language_file.cmake)
endforeach()

# A backups folder that is a symbolic link is not followed.
add_test(NAME hostile.linked_backups
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DWORK=${CMAKE_BINARY_DIR}/hostile/linked
    -DSCENARIO=${_hostile}/saves_a_coin.scn -P ${_hostile}/linked_backups.cmake)

# Values past what the game keeps: imports refused, a save holding one repaired at start.
find_program(TESSAVOR_SQLITE_CLI sqlite3 REQUIRED)
foreach(case text blob int_blob big_file within on_disk)
  add_test(NAME hostile.oversized_values.${case}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DSQLITE=${TESSAVOR_SQLITE_CLI}
      -DWORK=${CMAKE_BINARY_DIR}/hostile/oversized-${case} -DCASE=${case}
      -DSCENARIO=${_hostile}/saves_a_coin.scn -P ${_hostile}/oversized_values.cmake)
endforeach()
