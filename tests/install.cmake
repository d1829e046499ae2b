# `cmake --install` into a scratch prefix, checked with the freedesktop validators and by
# starting the installed launcher under a private virtual X server.
set(work ${CMAKE_CURRENT_BINARY_DIR}/install-run)
add_test(NAME install.desktop_game
  COMMAND ${CMAKE_COMMAND} -E env
    BUILD=${CMAKE_BINARY_DIR} PROBE=$<TARGET_FILE:shotprobe> WORK=${work}
    bash ${CMAKE_CURRENT_SOURCE_DIR}/install/installed.sh)
set_tests_properties(install.desktop_game PROPERTIES TIMEOUT 1200 LABELS "game")
# quolt_sanitized_game_env comes from e2e.cmake, included before this file.
quolt_sanitized_game_env(install.desktop_game)
