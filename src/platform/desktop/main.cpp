#include "Tessik.h"

// SDL 1.2 provides no start-up code on Linux: hand over to the game, with its ground kept as a
// copy of the screen.
int main(int, char**) { return runGame(GroundCache::Copy::Kept); }
