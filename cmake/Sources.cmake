# The game's sources, one list for every build: the desktop's, the browser page's, the page's
# benchmark and any other platform's. Each build adds the implementations of the seams
# (src/MainLoop.h, src/PictureReader.h, src/MusicReader.h, src/PlatformStartUp.h,
# src/ScreenWatch.h) and the entry file of its platform.
get_filename_component(QUOLT_SRC ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

set(QUOLT_GAME_SOURCES)
foreach(file
    Tessik.cpp StartUp.cpp FrameClock.cpp PictureReader.cpp sdlglutils.cpp openglDrawCircle.cpp
    Vecteur/vecteur.cpp Vecteur/Vecteur2D.cpp
    exception/ExceptionType.cpp exception/exceptionTypeDef.cpp exception/exception.cpp
    LogController/LogController.cpp LogController/LogControllerError.cpp LogController/LogControllerDef.cpp
    Entity/Entity.cpp Entity/Tower.cpp Entity/Ennemi.cpp Entity/Beam.cpp Entity/Weapon.cpp
    Game/Game.cpp Game/CollisionPass.cpp Game/GroundCache.cpp
    Wave/Wave.cpp)
  list(APPEND QUOLT_GAME_SOURCES ${QUOLT_SRC}/${file})
endforeach()

# The Linux desktop's seams: SDL's loop and sleep, SDL_image's decoders, SDL_mixer's MP3 music,
# SDL's description of the screen and nobody told what the screen shows (src/platform/sdl/),
# and Linux's start-up advice.
set(QUOLT_DESKTOP_SEAM_SOURCES
  ${QUOLT_SRC}/platform/sdl/MainLoop.cpp
  ${QUOLT_SRC}/platform/sdl/PictureReader.cpp
  ${QUOLT_SRC}/platform/sdl/MusicReader.cpp
  ${QUOLT_SRC}/platform/sdl/ScreenDescription.cpp
  ${QUOLT_SRC}/platform/sdl/ScreenWatch.cpp
  ${QUOLT_SRC}/platform/linux/PlatformStartUp.cpp)
# The desktop's start: SDL 1.2 has no start-up code on Linux.
set(QUOLT_DESKTOP_MAIN ${QUOLT_SRC}/platform/linux/main.cpp)
