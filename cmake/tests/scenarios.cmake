# Every tests/scenarios/*.scn file is a test: the game plays it headless on a fresh store.
file(GLOB TESSAVOR_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scn)
foreach(scn IN LISTS TESSAVOR_SCENARIOS)
  get_filename_component(name ${scn} NAME_WE)
  set(work ${CMAKE_BINARY_DIR}/scenarios/${name})
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      XDG_DATA_HOME=${work}/data XDG_CONFIG_HOME=${work}/config
      $<TARGET_FILE:tessavor> --headless --seed 1 --lang en --clock 1767225600
      --store ${work}/store.sqlite --script ${scn}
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
# wait (1), a bad script (2) and a missing one (2).
set(_runner ${CMAKE_SOURCE_DIR}/tests/scenarios/runner)
foreach(case "commands|0|"
             "fails|1|line 3: expected scene MainMenu, got LoadLa"
             "wait_times_out|1|line 3: expected scene PlayCollect within 1.5 s, got MainMenu after 1.5 s"
             "missing_drag|1|line 2: expected a visible node with name nowhere, got none"
             "bad|2|line 2: unknown command \"jump\""
             "bad_pattern|2|line 3: bad regular expression \"[0-9\": "
             "missing|2|cannot read the script")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 want_code)
  list(GET parts 2 want_text)
  add_test(NAME scenario.exit_code.${name}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DSCRIPT=${_runner}/${name}.scn
      -DSTORE_DIR=${CMAKE_BINARY_DIR}/scenarios/exit_${name} -DWANT_CODE=${want_code}
      "-DWANT_TEXT=${want_text}" -P ${_runner}/exit_code.cmake)
endforeach()
