#include "Tessik.h"

// The program's start: hands over to the game's entry function. SDL 1.2 has no start-up code
// on Linux; on Windows SDL.h renames this function SDL_main, which SDL's own start (SDLmain) calls.
int main(int argc, char** argv) { return runGame(argc, argv); }
