# Installing and keeping like a desktop game: where the asset tree and the settings are found,
# the settings files moved once from where earlier versions kept them.
tessavor_test(asset_root_test SOURCES tests/install/asset_root_test.cpp LIBS engine_base
  DEFINES TESSAVOR_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
tessavor_test(config_dir_test SOURCES tests/install/config_dir_test.cpp LIBS engine_base)

# The whole install into a fresh prefix, the installed game started headless on a scenario, and
# the desktop's own validators on the installed launcher and software-centre entry.
set(_install_prefix ${CMAKE_BINARY_DIR}/install-test/usr)
add_test(NAME install.tree
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${_install_prefix}
    -DAPP_ID=${TESSAVOR_APP_ID} "-DICON_SIZES=${TESSAVOR_ICON_SIZES}"
    -DSCENARIO=${CMAKE_SOURCE_DIR}/tests/install/hub_opens.scn -DBINDIR=${TESSAVOR_INSTALL_BINDIR}
    "-DFONT_FILES=${TESSAVOR_FONT_FILES}"
    -P ${CMAKE_SOURCE_DIR}/tests/install/install_tree.cmake)
set_tests_properties(install.tree PROPERTIES FIXTURES_SETUP installed TIMEOUT 300)

# name | program | Debian package | arguments (the installed file last)
foreach(check
    "desktop_file|desktop-file-validate|desktop-file-utils|share/applications/${TESSAVOR_APP_ID}.desktop"
    "metainfo|appstreamcli|appstream|validate;--no-net;--strict;share/metainfo/${TESSAVOR_APP_ID}.metainfo.xml")
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  list(GET parts 2 package)
  list(SUBLIST parts 3 -1 args)
  list(TRANSFORM args REPLACE "^share/" "${_install_prefix}/share/")
  find_program(TESSAVOR_${name}_CHECKER ${program})
  if(TESSAVOR_${name}_CHECKER)
    add_test(NAME install.validate.${name} COMMAND ${TESSAVOR_${name}_CHECKER} ${args})
  else()
    add_test(NAME install.validate.${name} COMMAND ${CMAKE_COMMAND} -E echo
      "${program} not found: install the Debian package ${package} (bash scripts/setup.sh)")
    set_tests_properties(install.validate.${name} PROPERTIES WILL_FAIL TRUE)
  endif()
  set_tests_properties(install.validate.${name} PROPERTIES FIXTURES_REQUIRED installed)
endforeach()

# Settings files of earlier versions move from the data folder to the settings folder, once.
add_test(NAME install.old_settings_move
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DWORK=${CMAKE_BINARY_DIR}/install-test/old-settings
    -DSCENARIO=${CMAKE_SOURCE_DIR}/tests/install/hub_opens.scn
    -P ${CMAKE_SOURCE_DIR}/tests/install/old_settings.cmake)

# A deleted picture is drawn again by the next build. It builds in this tree: alone.
add_test(NAME install.asset_rebuild
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DASSET_DIR=${TESSAVOR_ASSET_DIR}
    -DMANIFEST=${TESSAVOR_ASSET_MANIFEST} -P ${CMAKE_SOURCE_DIR}/tests/install/asset_rebuild.cmake)
set_tests_properties(install.asset_rebuild PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)

# No asset tree to be found: a clear message, a non-zero exit, nothing made.
add_test(NAME install.no_assets
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DWORK=${CMAKE_BINARY_DIR}/install-test/no-assets
    -P ${CMAKE_SOURCE_DIR}/tests/install/no_assets.cmake)

# A crash of the real game (asked for by the variable only tests set) leaves a report that the
# next start tells of, once.
foreach(kind segv throw)
  add_test(NAME install.crash_report.${kind}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DKIND=${kind}
      -DWORK=${CMAKE_BINARY_DIR}/install-test/crash-${kind}
      -P ${CMAKE_SOURCE_DIR}/tests/install/crash_report.cmake)
endforeach()

# A bad command line: one line and the hint to run --help.
add_test(NAME install.option_errors
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor>
    -DWORK=${CMAKE_BINARY_DIR}/install-test/option-errors
    -P ${CMAKE_SOURCE_DIR}/tests/install/option_errors.cmake)

# The Debian package made from this build, through lintian (scripts/packages.txt installs it).
find_program(TESSAVOR_LINTIAN lintian)
if(TESSAVOR_LINTIAN)
  add_test(NAME install.lintian
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DLINTIAN=${TESSAVOR_LINTIAN}
      -DWORK=${CMAKE_BINARY_DIR}/install-test/lintian
      -P ${CMAKE_SOURCE_DIR}/tests/install/lintian.cmake)
  set_tests_properties(install.lintian PROPERTIES TIMEOUT 600)
else()
  add_test(NAME install.lintian COMMAND ${CMAKE_COMMAND} -E echo
    "lintian not found: install the Debian package lintian (bash scripts/setup.sh)")
  set_tests_properties(install.lintian PROPERTIES WILL_FAIL TRUE)
endif()

# The manual page made from --help: clean for man, and naming all that --help names.
find_program(TESSAVOR_MAN man)
if(TESSAVOR_MAN)
  add_test(NAME install.manpage
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor> -DPAGE=${TESSAVOR_MANPAGE}
      -DMAN=${TESSAVOR_MAN} -P ${CMAKE_SOURCE_DIR}/tests/install/manpage.cmake)
else()
  add_test(NAME install.manpage COMMAND ${CMAKE_COMMAND} -E echo
    "man not found: install the Debian package man-db (bash scripts/setup.sh)")
  set_tests_properties(install.manpage PROPERTIES WILL_FAIL TRUE)
endif()
