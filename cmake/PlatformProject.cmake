# What every project of the game built apart from the desktop's (the page, its benchmark, the
# Windows build) sets after its project(): the language level and an optimised build unless
# another is asked for. The game's own sources come from Sources.cmake.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
