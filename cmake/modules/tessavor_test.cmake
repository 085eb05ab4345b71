# tessavor_test(): one GoogleTest executable, registered with ctest test by test.
#
#   tessavor_test(<name>
#     SOURCES <file>...      test sources, relative to the source root
#     [LIBS <target>...]     what the test links besides GoogleTest's main and our warnings
#     [INCLUDES <dir>...]    extra include folders (relative to the source root, or absolute)
#     [DEFINES <def>...]     compile definitions, NAME=VALUE or NAME
#     [ASSETS]               the test reads the built asset tree: build it first
#     [ASSET_DATA]           the test reads only the copied data and fonts: build those first
#     [OPTIMISE]             compile with -O2 in every build type (slow drawing code)
#     [ENV <VAR=value>...]   more environment for each test run
#     [TIMEOUT <seconds>])   per-test timeout (ctest's default otherwise)
#
# A typical play-mode scene test:
#   tessavor_test(forge_test SOURCES tests/game/forge_test.cpp LIBS game_app engine_render ASSETS)
#
# Every run is headless (offscreen video, dummy audio) and keeps its data and config folders
# under the build tree (test-home/<name>/), so no test reads or writes the player's own files.
# Tests are found with gtest_discover_tests; a slow listing (sanitizers) gets a minute.
function(tessavor_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "ASSETS;ASSET_DATA;OPTIMISE" "TIMEOUT"
    "SOURCES;LIBS;INCLUDES;DEFINES;ENV")
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tessavor_test(${name}): unknown arguments ${T_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT T_SOURCES)
    message(FATAL_ERROR "tessavor_test(${name}): SOURCES is required")
  endif()

  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ REGEX "^[^/]")
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest_main tessavor_warnings)
  if(T_INCLUDES)
    list(TRANSFORM T_INCLUDES PREPEND ${CMAKE_SOURCE_DIR}/ REGEX "^[^/]")
    target_include_directories(${name} PRIVATE ${T_INCLUDES})
  endif()
  if(T_DEFINES)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endif()
  if(T_OPTIMISE)
    target_compile_options(${name} PRIVATE -O2)
  endif()
  if(T_ASSETS)
    add_dependencies(${name} tessavor_assets)
  elseif(T_ASSET_DATA)
    add_dependencies(${name} tessavor_asset_data)
  endif()

  set(timeout)
  if(T_TIMEOUT)
    set(timeout PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS ${timeout})

  # The environment is set by a script ctest reads after the discovered list: a list value
  # given to gtest_discover_tests's PROPERTIES would be split into separate properties.
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  set(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${home}/data XDG_CONFIG_HOME=${home}/config ${T_ENV})
  set(script ${CMAKE_BINARY_DIR}/test-env/${name}.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
