#include "PageSettings.h"
#include "Tessik.h"

// The page's start: the game with the browser's settings.
int main() { return runGame(pageGroundCopy()); }
