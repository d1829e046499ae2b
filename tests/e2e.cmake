# The real game binary played end to end under private virtual X servers, and the same
# binary run with broken assets, no audio device and no display.
add_executable(shotprobe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/shotprobe.cpp)
target_link_libraries(shotprobe PRIVATE PkgConfig::SDL12)

set(QUOLT_E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
set(QUOLT_E2E_WORK ${CMAKE_CURRENT_BINARY_DIR}/e2e-runs)

# Sanitizer builds: the leak check names the system libraries it forgives. Mesa unloads its
# software renderer when the game closes its window, and the renderer's own leftovers then
# come from an unknown module that no suppression can name; preloading it (QUOLT_SWRAST_DRI,
# found in CMakeLists.txt) keeps it mapped.
function(quolt_sanitized_game_env test)
  if(QUOLT_SANITIZE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
    if(QUOLT_SWRAST_DRI)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QUOLT_GAME_PRELOAD=${QUOLT_SWRAST_DRI}")
    endif()
  endif()
endfunction()

# quolt_game_test(NAME SCRIPT ARGS...): a script run against the built game, each test with
# its own folder for the game, its output and its screenshots (kept for a look after a run).
function(quolt_game_test name script)
  set(work ${QUOLT_E2E_WORK}/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env
      GAME=$<TARGET_FILE:quolt-defense> PROBE=$<TARGET_FILE:shotprobe>
      ASSETS=${CMAKE_BINARY_DIR}/Assets WORK=${work}
      bash ${QUOLT_E2E_DIR}/${script} ${ARGN})
  # The sanitizer build on a loaded machine runs the game many times slower; a state that
  # never comes fails its own wait (lib.sh), which says what it saw, well before this.
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200 LABELS "game")
  quolt_sanitized_game_env(${name})
endfunction()

foreach(scenario screens pause shop shoot)
  quolt_game_test(e2e.${scenario} play.sh ${scenario})
endforeach()

foreach(fault
    no_assets images_garbage images_truncated images_empty
    sounds_garbage sounds_truncated sounds_empty
    no_audio_device no_display_unset no_display_nothing no_display_terminal screen_depth_30 screen_depth_8)
  quolt_game_test(fault.${fault} fault.sh ${fault})
endforeach()
