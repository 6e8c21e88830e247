# What `cmake --install` puts under the prefix, in the usual layout:
#   bin/velmora                                the game
#   share/velmora/assets, share/velmora/velmora.ini
#                                              the asset tree (without the
#                                              lighter frame folders of the
#                                              browser and phone builds) and
#                                              the game's web addresses
#   share/applications/, share/metainfo/       the desktop entry and its
#                                              software-centre description
#   share/icons/hicolor/NxN/apps/              the icon, drawn at each size
#   share/man/man6/velmora.6.gz                the manual page
#   share/doc/velmora/                         copyright and changelog
# The installed game finds share/velmora from its own place (bin/../share/
# velmora); the player's data stays in the per-user data folder. The same
# rules make the Debian package (cpack -G DEB, see packaging/).
include(GNUInstallDirs)

set(VELMORA_APP_ID games.drevant.velmora)
set(VELMORA_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(VELMORA_STAGE ${CMAKE_BINARY_DIR}/packaging)
# The sizes the asset generator draws the icon at (tools/assetgen, ui_art.cpp).
set(VELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)

set(VELMORA_FILE_MODE OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(VELMORA_DIR_MODE OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The version goes into the metainfo and the manual page; both are made at
# configure time, the manual page compressed at build time without a name or
# a time stamp in it, so that the same sources give the same package.
configure_file(${VELMORA_PACKAGING}/${VELMORA_APP_ID}.metainfo.xml ${VELMORA_STAGE}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${VELMORA_PACKAGING}/velmora.6 ${VELMORA_STAGE}/velmora.6 @ONLY)
configure_file(${VELMORA_PACKAGING}/changelog ${VELMORA_STAGE}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${VELMORA_STAGE}/velmora.6.gz ${VELMORA_STAGE}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${VELMORA_STAGE}/velmora.6
    COMMAND ${GZIP_PROGRAM} -9nkf ${VELMORA_STAGE}/changelog
    DEPENDS ${VELMORA_STAGE}/velmora.6 ${VELMORA_STAGE}/changelog
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(velmora_docs ALL DEPENDS ${VELMORA_STAGE}/velmora.6.gz ${VELMORA_STAGE}/changelog.gz)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora
    FILE_PERMISSIONS ${VELMORA_FILE_MODE} DIRECTORY_PERMISSIONS ${VELMORA_DIR_MODE}
    PATTERN "*_web" EXCLUDE)
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
    \"-DDIR=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/velmora/assets\"
    -P ${CMAKE_SOURCE_DIR}/cmake/link_duplicates.cmake COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/velmora.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora PERMISSIONS ${VELMORA_FILE_MODE})
install(FILES ${VELMORA_PACKAGING}/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    PERMISSIONS ${VELMORA_FILE_MODE})
install(FILES ${VELMORA_STAGE}/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    PERMISSIONS ${VELMORA_FILE_MODE})
foreach(size ${VELMORA_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${VELMORA_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps PERMISSIONS ${VELMORA_FILE_MODE})
endforeach()
install(FILES ${VELMORA_STAGE}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${VELMORA_FILE_MODE})
install(FILES ${VELMORA_PACKAGING}/copyright ${VELMORA_STAGE}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} PERMISSIONS ${VELMORA_FILE_MODE})

# The installed game run from a scratch prefix (tests/install), once per
# machine: not in the sanitizer build, whose program is the same game.
if(NOT VELMORA_SANITIZE)
    add_test(NAME install.runs_from_its_prefix
        COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
                -DWORK=${CMAKE_BINARY_DIR}/install-work -DAPP_ID=${VELMORA_APP_ID}
                "-DICON_SIZES=${VELMORA_ICON_SIZES}" -DVERSION=${PROJECT_VERSION}
                -P ${CMAKE_SOURCE_DIR}/tests/install/installed_game.cmake)
endif()

# ---- the Debian package ------------------------------------------------------
# `cpack --config build/CPackConfig.cmake -G DEB` (or scripts/package.sh)
# writes velmora_VERSION_ARCH.deb; its dependencies are worked out from the
# libraries the game links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Drevant Games")
set(CPACK_PACKAGE_CONTACT "Drevant Games <velmora@drevant.games>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game of raising a beagle puppy in real time")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${VELMORA_PACKAGING}/description.txt)
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://drevant.games/velmora)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The HTTP client is opened only when the update check runs (dlopen), so
# the linked libraries do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.16.2)")
set(CPACK_PRE_BUILD_SCRIPTS ${VELMORA_PACKAGING}/debian_layout.cmake)
set(CPACK_DEBIAN_PACKAGE_RELEASE "")
# The control files with the modes dpkg expects (0644, scripts 0755).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
