# `cmake --install` lays out a standard tree under the prefix: the two programs in bin/, the
# game's content in share/orbvale/ (where the installed game looks, beside its bin/), the
# service's level catalogue in share/orbvale-service/, and what a desktop and a system need to
# offer them: a desktop entry, hicolor icons, AppStream metadata, manual pages, a systemd unit and
# its settings file. The components `game` and `service` become the two Debian packages.
include(GNUInstallDirs)

set(ORBVALE_APP_ID org.orbvale.Orbvale)
set(ORBVALE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ORBVALE_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(ORBVALE_INSTALL_STAGE ${PROJECT_BINARY_DIR}/install)

# Icons and compressed texts are built with everything else, so an install needs no step of its
# own. gzip -n leaves out the time stamp, as Debian wants: a rebuild gives the same bytes.
function(orbvale_install_files)
  set(files)
  foreach(size IN LISTS ORBVALE_ICON_SIZES)
    set(folder ${ORBVALE_INSTALL_STAGE}/icons/hicolor/${size}x${size}/apps)
    add_custom_command(OUTPUT ${folder}/${ORBVALE_APP_ID}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND icongen ${size} ${folder}/${ORBVALE_APP_ID}.png
      DEPENDS icongen
      COMMENT "Painting the ${size}x${size} icon")
    list(APPEND files ${folder}/${ORBVALE_APP_ID}.png)
  endforeach()
  foreach(text man/orbvale.6 man/orbvale-service.8 debian/changelog)
    set(compressed ${ORBVALE_INSTALL_STAGE}/${text}.gz)
    get_filename_component(folder ${compressed} DIRECTORY)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND gzip -9nc ${ORBVALE_PACKAGING_SOURCE}/${text} > ${compressed}
      DEPENDS ${ORBVALE_PACKAGING_SOURCE}/${text}
      COMMENT "Compressing ${text}")
    list(APPEND files ${compressed})
  endforeach()
  add_custom_target(orbvale_install_files ALL DEPENDS ${files})
endfunction()
orbvale_install_files()

# A /usr install follows Debian's layout: a game's program in /usr/games (the service, which is
# no game, stays in /usr/bin) and settings in /etc, as GNUInstallDirs has it. Any other prefix
# keeps programs in PREFIX/bin and settings in PREFIX/etc. The prefix is only known at install
# time, when `cmake --install --prefix` or CPack choose it, so the folders are chosen then too.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(ORBVALE_GAME_BINDIR games)
    set(ORBVALE_SYSCONFDIR /etc)
  else()
    set(ORBVALE_GAME_BINDIR bin)
    set(ORBVALE_SYSCONFDIR "${CMAKE_INSTALL_PREFIX}/etc")
  endif()
]] ALL_COMPONENTS)

# The game.
install(TARGETS orbvale RUNTIME DESTINATION "\${ORBVALE_GAME_BINDIR}" COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbvale
        COMPONENT game)
install(FILES ${ORBVALE_PACKAGING_SOURCE}/desktop/${ORBVALE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${ORBVALE_PACKAGING_SOURCE}/desktop/${ORBVALE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${ORBVALE_INSTALL_STAGE}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT game)
install(FILES ${ORBVALE_INSTALL_STAGE}/man/orbvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT game)

# The service.
install(TARGETS orbvale-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
install(FILES ${PROJECT_SOURCE_DIR}/content/Text/levels
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orbvale-service COMPONENT service)
install(FILES ${ORBVALE_INSTALL_STAGE}/man/orbvale-service.8.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT service)

# The unit names the programs and the settings of the prefix it is installed into.
install(CODE "
  set(ORBVALE_UNIT_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(ORBVALE_UNIT_GAMEDIR \"\${CMAKE_INSTALL_PREFIX}/\${ORBVALE_GAME_BINDIR}\")
  configure_file(\"${ORBVALE_PACKAGING_SOURCE}/service/orbvale-service.service.in\"
                 \"${ORBVALE_INSTALL_STAGE}/unit/orbvale-service.service\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\" TYPE FILE
       FILES \"${ORBVALE_INSTALL_STAGE}/unit/orbvale-service.service\")
  file(INSTALL DESTINATION \"\${ORBVALE_SYSCONFDIR}/orbvale-service\" TYPE FILE
       FILES \"${ORBVALE_PACKAGING_SOURCE}/service/environment\")
" COMPONENT service)

# Each package's copyright and changelog, where Debian looks for them.
set(ORBVALE_PACKAGE_DOCS ${ORBVALE_PACKAGING_SOURCE}/debian/copyright
    ${ORBVALE_INSTALL_STAGE}/debian/changelog.gz)
install(FILES ${ORBVALE_PACKAGE_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbvale
        COMPONENT game)
install(FILES ${ORBVALE_PACKAGE_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbvale-service
        COMPONENT service)
