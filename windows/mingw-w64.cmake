# Cross-compiling for 64-bit Windows with Debian's mingw-w64, in its POSIX-threads flavour.
# Used for the game and for the libraries built with CMake (scripts/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUOLT_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUOLT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUOLT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUOLT_MINGW}-windres)
# The libraries scripts/windows built are found in their own folders, which it lists in
# QUOLT_WINDOWS_LIBS, and in mingw-w64's.
set(CMAKE_FIND_ROOT_PATH /usr/${QUOLT_MINGW} ${QUOLT_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
