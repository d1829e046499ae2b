# What every project of the game built apart from the desktop's (the page, its benchmark, the
# Windows build) sets after its project(): the language level and an optimised build unless
# another is asked for, and the same bytes from the same sources in any folder. The game's own
# sources come from Sources.cmake.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
# The exception macro's __FILE__ names each source from the top of the tree, not from where
# this clone happens to be.
get_filename_component(QUOLT_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_compile_options(-ffile-prefix-map=${QUOLT_TOP}/=)
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
