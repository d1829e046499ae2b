#include "Tessik.h"

// SDL 1.2 provides no start-up code on Linux: hand over to the game's entry function.
int main(int argc, char** argv) { return SDL_main(argc, argv); }
