# Installs the game like any desktop game, under any prefix. By default:
#   bin/quolt-defense                          launcher on the PATH
#   libexec/quolt-defense/quolt-defense        the game itself
#   share/quolt-defense/Assets/                its images, sounds and music
#   share/man/man6/quolt-defense.6             its manual page
#   share/applications/<id>.desktop            menu entry
#   share/icons/hicolor/<N>x<N>/apps/          icons
#   share/metainfo/<id>.metainfo.xml           software-centre description
# The Debian package uses these same rules with Debian's places for games: it sets
# CMAKE_INSTALL_BINDIR, QUOLT_GAME_DIR and QUOLT_DATA_DIR (see debian/rules).
include(GNUInstallDirs)

set(QUOLT_APP_ID io.github.quoltdefense.QuoltDefense)
set(QUOLT_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quolt-defense CACHE STRING
  "Folder of the game program, relative to the install prefix")
set(QUOLT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quolt-defense CACHE STRING
  "Folder of the game's Assets, relative to the install prefix")

install(TARGETS quolt-defense RUNTIME DESTINATION ${QUOLT_GAME_DIR})
# The build tree's generated Assets, less the generator's timestamp.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Assets DESTINATION ${QUOLT_DATA_DIR}
  PATTERN .generated EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The game reads Assets/ from its working directory, so the launcher changes there first.
# It finds both folders from its own place, so the installed tree can be moved or installed
# with a different --prefix than the one configured; absolute install dirs stay as given.
function(quolt_path_from_bindir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "$here/${rel}" PARENT_SCOPE)
  endif()
endfunction()
quolt_path_from_bindir(QUOLT_LAUNCH_DATA ${QUOLT_DATA_DIR})
quolt_path_from_bindir(QUOLT_LAUNCH_GAME ${QUOLT_GAME_DIR}/quolt-defense)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quolt-defense.sh.in
  ${CMAKE_BINARY_DIR}/packaging/quolt-defense @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quolt-defense DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page names the data folder, so it is written when installing, under the prefix
# given then.
if(IS_ABSOLUTE "${QUOLT_DATA_DIR}")
  set(man_data_dir "${QUOLT_DATA_DIR}")
else()
  set(man_data_dir "\${CMAKE_INSTALL_PREFIX}/${QUOLT_DATA_DIR}")
endif()
# troff may break the path after any of its slashes (\:), however long the prefix.
install(CODE "
  set(PROJECT_VERSION ${PROJECT_VERSION})
  string(REPLACE / [[/\\:]] QUOLT_MAN_DATA_DIR \"${man_data_dir}\")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/quolt-defense.6.in
    ${CMAKE_BINARY_DIR}/packaging/quolt-defense.6 @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/packaging/quolt-defense.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUOLT_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUOLT_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
