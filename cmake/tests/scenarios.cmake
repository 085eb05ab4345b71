# Every tests/scenarios/*.scn file is a test: the game plays it headless on a fresh store, bare
# (no --clock, --seed or --lang) and on a device set to German, so that each file carries the
# clock, the seed and the language it needs in its first lines and plays the same for anyone.
file(GLOB TESSAVOR_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scn)
foreach(scn IN LISTS TESSAVOR_SCENARIOS)
  get_filename_component(name ${scn} NAME_WE)
  set(work ${CMAKE_BINARY_DIR}/scenarios/${name})
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      XDG_DATA_HOME=${work}/data XDG_CONFIG_HOME=${work}/config
      --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES LANG=de_DE.UTF-8
      $<TARGET_FILE:tessavor> --headless --store ${work}/store.sqlite --script ${scn}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # Each run starts from an empty store.
  add_test(NAME scenario.${name}.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${work})
  set_tests_properties(scenario.${name}.clean PROPERTIES FIXTURES_SETUP scn_${name})
  # A scenario with a prepared save file starts from it (tests/scenarios/data/<name>.sqlite).
  set(prepared ${CMAKE_SOURCE_DIR}/tests/scenarios/data/${name}.sqlite)
  if(EXISTS ${prepared})
    add_test(NAME scenario.${name}.prepare
      COMMAND ${CMAKE_COMMAND} -E copy ${prepared} ${work}/store.sqlite)
    set_tests_properties(scenario.${name}.prepare PROPERTIES
      FIXTURES_SETUP scn_${name} DEPENDS scenario.${name}.clean)
  endif()
  set_tests_properties(scenario.${name} PROPERTIES FIXTURES_REQUIRED scn_${name})
endforeach()

# The game's exit status and what it says: a script that plays (0), a failed expectation or
# wait (1), a bad script or command line (2). Extra arguments go to exit_code.cmake as -D...
set(_runner ${CMAKE_SOURCE_DIR}/tests/scenarios/runner)
function(scenario_exit_case name want_code want_text)
  add_test(NAME scenario.exit_code.${name}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DSCRIPT=${_runner}/${name}.scn
      -DSTORE_DIR=${CMAKE_BINARY_DIR}/scenarios/exit_${name} -DWANT_CODE=${want_code}
      "-DWANT_TEXT=${want_text}" ${ARGN} -P ${_runner}/exit_code.cmake)
endfunction()
scenario_exit_case(commands 0 "")
scenario_exit_case(fails 1 "line 3: expected scene MainMenu, got LoadLa")
scenario_exit_case(wait_times_out 1
  "line 3: expected scene PlayCollect within 1.5 s, got MainMenu after 1.5 s")
scenario_exit_case(missing_drag 1 "line 2: expected a visible node with name nowhere, got none")
scenario_exit_case(record_needs_file 1 "line 2: expected --record FILE for record, got no --record")
scenario_exit_case(bad 2 "line 2: unknown command \"jump\"")
scenario_exit_case(bare_tap 2 "line 2: usage: tap tag N | tap name NAME | tap at FX FY")
scenario_exit_case(bare_optional_tap 2
  "line 3: usage: tap? tag N | tap? name NAME | tap? at FX FY")
scenario_exit_case(bad_pattern 2 "line 3: bad regular expression \"[0-9\": ")
scenario_exit_case(control_bytes 2 "line 3: unknown command \"\\x1b]0;pwned\\x07fly\"")
scenario_exit_case(missing 2 "cannot read the script")
scenario_exit_case(nested 2 "line 65: repeat blocks nest at most 64 deep" -DNESTED=100000)
scenario_exit_case(script_folder 2 "@WORK@/folder: it is a folder" "-DSCRIPT=@WORK@/folder")
scenario_exit_case(script_device 2 "cannot read the script /dev/zero: it is not a regular file"
  -DSCRIPT=/dev/zero)
scenario_exit_case(script_long 2 "--script: the path is longer than 4095 bytes"
  "-DSCRIPT=@WORK@/@LONG@")
scenario_exit_case(script_long_name 2 "--script: a name in the path is longer than 255 bytes"
  "-DSCRIPT=@WORK@/@NAME300@.scn")
scenario_exit_case(store_long 2 "--store: a name in the path is longer than 255 bytes"
  -DSCRIPT=${_runner}/commands.scn "-DSTORE=@WORK@/@NAME300@/store.sqlite")
scenario_exit_case(store_folder 2 "is a folder, not a store file" -DSCRIPT=${_runner}/commands.scn
  "-DSTORE=@WORK@/folder" "-DKEEP=@WORK@/folder/keep.txt")
scenario_exit_case(record_folder 2 "--record @WORK@/folder is a folder"
  -DSCRIPT=${_runner}/commands.scn "-DRECORD=@WORK@/folder")
scenario_exit_case(record_long 2 "--record: the path is longer than 4095 bytes"
  -DSCRIPT=${_runner}/commands.scn "-DRECORD=@WORK@/@LONG@")
scenario_exit_case(assets_not_the_games 2
  "--assets @WORK@/folder is not the game's asset folder: it has no img/bg/bg1.png"
  -DSCRIPT=${_runner}/commands.scn "-DASSETS=@WORK@/folder")

# record through the real binary: the CSV file of two runs.
add_test(NAME scenario.record_csv
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DSCRIPT=${_runner}/record.scn
    -DWORK=${CMAKE_BINARY_DIR}/scenarios/record_csv -P ${_runner}/record_csv.cmake)
