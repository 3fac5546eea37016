# `cpack` makes the two Debian packages from the install components: orbvale (the game) and
# orbvale-service (the leaderboard service with its systemd unit, run as its own system user).
set(ORBVALE_PACKAGE_MAINTAINER "The Orbvale developers <developers@orbvale.invalid>"
    CACHE STRING "Maintainer named in the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbvale)
set(CPACK_PACKAGE_VENDOR "The Orbvale developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORBVALE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game service)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE orbvale)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies on the Debian libraries the programs link come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME orbvale)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION "racing game of skill: roll a heavy ball to the finish
A heavy ball rolls along tubes, ramps and moving obstacles to a finish area,
against the clock, steered by a sideways pressure and a brake. Every run is
recorded, best runs replay as fresh simulations, and each level has online
leaderboards.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME orbvale-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
# The service's verifiers are processes of the game itself.
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "adduser, orbvale (= ${CPACK_PACKAGE_VERSION})")
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "leaderboard service of the Orbvale racing game
Serves the game's encrypted leaderboard protocol over HTTP and keeps players,
runs and top-score lists in SQLite. The package runs it as a systemd service
under its own system user, with its data in /var/lib/orbvale-service and its
settings in /etc/orbvale-service.")
# The maintainer scripts create the service's user and data folder and enable the unit.
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA)
foreach(file postinst prerm postrm conffiles)
  list(APPEND CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
       ${PROJECT_SOURCE_DIR}/packaging/debian/orbvale-service/${file})
endforeach()

include(CPack)
