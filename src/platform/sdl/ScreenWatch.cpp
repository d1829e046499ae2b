#include "ScreenWatch.h"

// The desktop's window shows the game's own drawing and nothing else: nobody to tell.
void ScreenWatch::shown(const Game&, bool) {}
