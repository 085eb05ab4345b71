# The Debian package: `cmake --build --preset release --target package` (or scripts/package.sh)
# writes build/release/tessavor_<version>-<revision>_<arch>.deb from the install rules, for /usr,
# in the shape Debian's policy asks (lintian checks it: tests/install/lintian.cmake).
# Its run-time libraries are found by dpkg-shlibdeps; the fonts are Debian's font packages' own
# files, linked from the asset tree, so the package depends on those packages; xdg-utils opens
# web pages.

# The Debian revision of this version: the package is <version>-<revision>, and the newest
# entry of packaging/debian/changelog.in must name it.
set(TESSAVOR_DEBIAN_REVISION 1)
set(_deb_version ${PROJECT_VERSION}-${TESSAVOR_DEBIAN_REVISION})

# --- the documents Debian wants in /usr/share/doc/tessavor ---

set(_doc ${TESSAVOR_PACKAGING_DIR}/doc)
file(MAKE_DIRECTORY ${_doc})

# The changelog, dated as the release in the form Debian's changelogs use (RFC 5322).
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in _changelog_top LIMIT_COUNT 1)
if(NOT _changelog_top MATCHES "^tessavor \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog.in does not start with an entry \"tessavor (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL _deb_version)
  message(FATAL_ERROR "packaging/debian/changelog.in's newest entry is ${CMAKE_MATCH_1}, but the package "
    "is ${_deb_version}: add an entry for this version")
endif()
if(NOT TESSAVOR_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "TESSAVOR_RELEASE_DATE must be YYYY-MM-DD, not ${TESSAVOR_RELEASE_DATE}")
endif()
set(_y ${CMAKE_MATCH_1})
math(EXPR _m "1${CMAKE_MATCH_2} - 100")
math(EXPR _d "1${CMAKE_MATCH_3} - 100")
# The day of the week (Sakamoto's method), 0 = Sunday.
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _i "${_m} - 1")
list(GET _offsets ${_i} _offset)
set(_yy ${_y})
if(_m LESS 3)
  math(EXPR _yy "${_y} - 1")
endif()
math(EXPR _weekday "(${_yy} + ${_yy} / 4 - ${_yy} / 100 + ${_yy} / 400 + ${_offset} + ${_d}) % 7")
set(_days Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _days ${_weekday} _day_name)
list(GET _months ${_i} _month_name)
set(TESSAVOR_CHANGELOG_DATE "${_day_name}, ${_d} ${_month_name} ${_y} 12:00:00 +0000")
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${_doc}/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${_doc}/changelog.Debian.gz
  COMMAND gzip -9nkf ${_doc}/changelog.Debian
  DEPENDS ${_doc}/changelog.Debian
  VERBATIM)
add_custom_target(tessavor_changelog ALL DEPENDS ${_doc}/changelog.Debian.gz)

# The copyright file, machine-readable: the game and everything its generator made are ours;
# each font is named with the licence of the Debian package it comes from.
# package | copyright | licence (short name of the package's own copyright file)
set(_font_licences
  "fonts-dejavu-extra|2003 Bitstream, Inc. (the DejaVu changes are in the public domain)|bitstream-vera"
  "fonts-urw-base35|2015 URW Software|AGPL-3 with Font exception"
  "fonts-ipafont-gothic|2020-2021 Japanese Character Information Technology Promotion Council (CITPC)|IPA-1"
  "fonts-lohit-deva|2006 Modular Infotech Pvt Ltd.|OFL-1.1")
set(TESSAVOR_FONT_COPYRIGHT "")
set(TESSAVOR_FONT_LICENSES "")
set(_licences_named)
set(TESSAVOR_FONT_PACKAGES)
foreach(entry IN LISTS TESSAVOR_FONT_FILES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 font_file)
  list(GET parts 2 package)
  set(found FALSE)
  foreach(row IN LISTS _font_licences)
    string(REPLACE "|" ";" cols "${row}")
    list(GET cols 0 row_package)
    if(row_package STREQUAL package)
      list(GET cols 1 holder)
      list(GET cols 2 licence)
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "cmake/modules/package.cmake names no licence for the font package ${package}")
  endif()
  string(APPEND TESSAVOR_FONT_COPYRIGHT
    "Files: usr/share/tessavor/fonts/${name}\n"
    "Copyright: ${holder}\n"
    "License: ${licence}\n"
    "Comment: A link to ${font_file}\n"
    " of the Debian package ${package}, which this package depends on.\n\n")
  if(NOT licence IN_LIST _licences_named)
    list(APPEND _licences_named "${licence}")
    string(APPEND TESSAVOR_FONT_LICENSES
      "\nLicense: ${licence}\n"
      " The full text is in /usr/share/doc/${package}/copyright, installed with\n"
      " the font package.\n")
  endif()
  list(APPEND TESSAVOR_FONT_PACKAGES ${package})
endforeach()
list(REMOVE_DUPLICATES TESSAVOR_FONT_PACKAGES)
string(STRIP "${TESSAVOR_FONT_COPYRIGHT}" TESSAVOR_FONT_COPYRIGHT)
string(SUBSTRING "${TESSAVOR_RELEASE_DATE}" 0 4 TESSAVOR_COPYRIGHT_YEAR)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright.in ${_doc}/copyright @ONLY)

install(FILES ${_doc}/copyright ${_doc}/changelog.Debian.gz DESTINATION share/doc/tessavor)
# What lintian is told to let pass, each with its reason (packaging/debian/lintian-overrides).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides
  DESTINATION share/lintian/overrides RENAME tessavor)

# --- the package ---

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessavor)
set(CPACK_PACKAGE_VENDOR "${TESSAVOR_DEVELOPER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSAVOR_DEBIAN_REVISION})
set(CPACK_PACKAGE_CONTACT "${TESSAVOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sword smithy game: forge katanas, dig gems, defend the gate")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSAVOR_HOMEPAGE}")
# The long description, under the summary line (CPack indents it as Debian wants).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Run a sword smithy: gather wood and ore, forge katanas in a timing game, dig
up gems and socket them, and take one katana at a time into gate defence and a
dungeon tower, with quests, upgrades, daily rewards and a collection, in eight
languages.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " _font_depends ${TESSAVOR_FONT_PACKAGES})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, ${_font_depends}")
# Files and folders as Debian packages have them: root's, 0644 and 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
