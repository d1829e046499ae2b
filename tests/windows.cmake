# Windows' picture reader, built for this machine on its libpng and libjpeg-turbo, against the
# desktop's reader: the same bytes for every picture (the game's and one of each other kind).
pkg_check_modules(QUOLT_PNG_JPEG REQUIRED IMPORTED_TARGET libpng libjpeg)
add_executable(picture_digest_desktop windows/picture_digest.cpp)
target_link_libraries(picture_digest_desktop PRIVATE quolt_core)
add_executable(picture_digest_windows windows/picture_digest.cpp ${CMAKE_SOURCE_DIR}/windows/PictureReader.cpp
  ${CMAKE_SOURCE_DIR}/src/PictureReader.cpp)
target_include_directories(picture_digest_windows PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(picture_digest_windows PRIVATE PkgConfig::SDL12 PkgConfig::QUOLT_PNG_JPEG)
add_dependencies(picture_digest_windows assets)
add_test(NAME windows.pictures
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/pictures.sh $<TARGET_FILE:picture_digest_desktop>
    $<TARGET_FILE:picture_digest_windows> ${CMAKE_BINARY_DIR}/Assets/img ${CMAKE_CURRENT_BINARY_DIR}/windows-pictures)
set_tests_properties(windows.pictures PROPERTIES LABELS unit)
# The libraries' sources: the newest version the index offers, through scripts/windows's own
# lookup, against a private index.
add_test(NAME windows.newest_source
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/newest-source.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/windows-newest-source)
set_tests_properties(windows.newest_source PROPERTIES LABELS unit)
