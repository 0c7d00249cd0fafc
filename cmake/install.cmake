# Where `cmake --install` puts the game, and the Debian package CPack makes of the same tree.
# (GNUInstallDirs and the games folder are set at the top: the program is told where its
# window module goes.)
install(TARGETS tarnok tarnok-odds RUNTIME DESTINATION ${TARNOK_INSTALL_GAMESDIR})
if(TARGET tarnok-window)
  install(TARGETS tarnok-window LIBRARY DESTINATION ${TARNOK_INSTALL_MODULEDIR})
elseif(TARNOK_SOUND)
  # The speaker loads SDL at run time, which dpkg-shlibdeps cannot see; with the window's
  # module the package depends on SDL through it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
endif()

# The manual page and the change log are installed compressed, as packages ship them; -n
# keeps the time stamp out so that two builds give the same bytes.
set(TARNOK_MAN_GZ ${CMAKE_BINARY_DIR}/tarnok.6.gz)
set(TARNOK_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
set(TARNOK_ODDS_MAN_GZ ${CMAKE_BINARY_DIR}/tarnok-odds.6.gz)
add_custom_command(
  OUTPUT ${TARNOK_MAN_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/docs/tarnok.6 > ${TARNOK_MAN_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/tarnok.6
  COMMENT "Compressing the manual page")
# The package's maintainer is whoever makes the package, named as Debian's own tools name
# them (DEBFULLNAME and DEBEMAIL); the project ships no address of its own to stand in.
set(TARNOK_MAINTAINER "" CACHE STRING "The package's maintainer, as \"Name <address>\"")
if(NOT TARNOK_MAINTAINER AND DEFINED ENV{DEBEMAIL})
  if(DEFINED ENV{DEBFULLNAME})
    set(TARNOK_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(TARNOK_MAINTAINER "$ENV{DEBEMAIL}")
  endif()
endif()
# The change log's entries are signed by the maintainer of the package they go into.
set(TARNOK_CHANGELOG_SIGNER "${TARNOK_MAINTAINER}")
if(NOT TARNOK_CHANGELOG_SIGNER)
  set(TARNOK_CHANGELOG_SIGNER "The TARNOK developers")
endif()
configure_file(${CMAKE_SOURCE_DIR}/docs/changelog ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${TARNOK_ODDS_MAN_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/docs/tarnok-odds.6 > ${TARNOK_ODDS_MAN_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/tarnok-odds.6
  COMMENT "Compressing the manual page of tarnok-odds")
add_custom_command(
  OUTPUT ${TARNOK_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog > ${TARNOK_CHANGELOG_GZ}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  COMMENT "Compressing the change log")
add_custom_target(tarnok_docs ALL DEPENDS ${TARNOK_MAN_GZ} ${TARNOK_ODDS_MAN_GZ}
                                          ${TARNOK_CHANGELOG_GZ})
# Everything `cmake --install` takes from the build folder, so that a build of the game alone
# (./play) can be installed after building this target too.
add_custom_target(tarnok_installable)
add_dependencies(tarnok_installable tarnok tarnok-odds tarnok_docs)
install(FILES ${TARNOK_MAN_GZ} ${TARNOK_ODDS_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${CMAKE_SOURCE_DIR}/data/tarnok.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres show of the game (AppStream), under the id it names.
install(FILES ${CMAKE_SOURCE_DIR}/data/io.github.tarnok.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The die icon at each size, made by tarnok-icon (scripts/make-images).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The licence under the name Debian looks for.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)
# The players' guide, not the developers' README (which is about building from source).
install(FILES ${CMAKE_SOURCE_DIR}/docs/player-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.md)
install(FILES ${TARNOK_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnok)
set(CPACK_PACKAGE_VENDOR "The TARNOK developers")
# No Homepage: the project has no web address of its own yet. Without a maintainer, CPack
# stops and says that one is needed (set DEBFULLNAME and DEBEMAIL, or TARNOK_MAINTAINER).
if(TARNOK_MAINTAINER)
  set(CPACK_PACKAGE_CONTACT "${TARNOK_MAINTAINER}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "dice game for one to 99 players on a colour text screen")
set(CPACK_PACKAGE_DESCRIPTION
    "TARNOK is a dice game for one to 99 people at one keyboard, on an 80 x 25\n\
colour text screen, in a terminal or in a window of its own. Each turn a\n\
player rolls six dice, sets aside the scoring ones and rolls again or stands.\n\
Alone, you play against the computer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links, found by dpkg-shlibdeps, are the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
