# The game's sources, one list for every build: the desktop's, the browser page's, the page's
# benchmark and any other platform's. Each build adds the implementations of the seams
# (src/MainLoop.h, src/PictureReader.h, src/MusicReader.h, src/ScreenWatch.h) and the entry file of its platform.
get_filename_component(QUOLT_SRC ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

set(QUOLT_GAME_SOURCES)
foreach(file
    Tessik.cpp FrameClock.cpp sdlglutils.cpp openglDrawCircle.cpp
    Vecteur/vecteur.cpp Vecteur/Vecteur2D.cpp
    exception/ExceptionType.cpp exception/exceptionTypeDef.cpp exception/exception.cpp
    LogController/LogController.cpp LogController/LogControllerError.cpp LogController/LogControllerDef.cpp
    Entity/Entity.cpp Entity/Tower.cpp Entity/Ennemi.cpp Entity/Beam.cpp Entity/Weapon.cpp
    Game/Game.cpp Game/CollisionPass.cpp Game/GroundCache.cpp
    Wave/Wave.cpp)
  list(APPEND QUOLT_GAME_SOURCES ${QUOLT_SRC}/${file})
endforeach()

# The desktop's seams: SDL's loop and sleep, SDL_image's decoders, SDL_mixer's MP3 music, and
# nobody told what the screen shows.
set(QUOLT_DESKTOP_SEAM_SOURCES
  ${QUOLT_SRC}/platform/desktop/MainLoop.cpp
  ${QUOLT_SRC}/platform/desktop/ScreenWatch.cpp
  ${QUOLT_SRC}/platform/desktop/PictureReader.cpp
  ${QUOLT_SRC}/platform/desktop/MusicReader.cpp)
# The desktop's start: SDL 1.2 has no start-up code on Linux.
set(QUOLT_DESKTOP_MAIN ${QUOLT_SRC}/platform/desktop/main.cpp)
