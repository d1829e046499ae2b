#ifndef SCREENWATCH_H
#define SCREENWATCH_H

class Game;

// Who watches what the screen shows after each frame: a seam every platform provides. The
// desktop's window needs nobody told (src/platform/sdl/ScreenWatch.cpp, on Linux and Windows); the browser page
// (web/ScreenWatch.cpp) tells its buttons which screen shows, whether the game is paused and
// whether a turret is being placed, so that they say what they do and a finger aims and places
// as it should. Nothing told changes the game.
namespace ScreenWatch {

// After each frame: the game as it was drawn, and whether the main loop is paused.
void shown(const Game& game, bool paused);

}

#endif
