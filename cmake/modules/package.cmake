# The Debian package: `cmake --build --preset release --target package` (or scripts/package.sh)
# writes build/release/tessavor_<version>_<arch>.deb from the install rules, for /usr.
# Its run-time libraries are found by dpkg-shlibdeps; the fonts travel in the asset tree, so no
# font package is needed; xdg-utils opens web pages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessavor)
set(CPACK_PACKAGE_VENDOR "${TESSAVOR_DEVELOPER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TESSAVOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sword smithy game: forge katanas, mine gems, defend the gate")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSAVOR_HOMEPAGE}")
# The long description, under the summary line (CPack indents it as Debian wants).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Run a sword smithy: gather wood and ore, forge katanas in a timing game, mine
gems and socket them, and take one katana at a time into gate defence and a
dungeon tower, with quests, upgrades, daily rewards and a collection, in eight
languages.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
include(CPack)
