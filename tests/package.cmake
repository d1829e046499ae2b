# The Debian package's sources agree with the rest of the tree. (The package itself is built,
# installed and purged once after the suites, by scripts/test.)
add_test(NAME package.build_depends
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/builddeps.sh ${CMAKE_SOURCE_DIR})
add_test(NAME package.version
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/version.sh ${CMAKE_SOURCE_DIR})
add_test(NAME package.without_dpkg
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/nodpkg.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/package-nodpkg)
