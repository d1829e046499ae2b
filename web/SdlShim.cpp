#include <SDL.h>
#include <strings.h>

// Emscripten's SDL 1.2 leaves out its string helpers; this one is the C library's.
extern "C" int SDL_strcasecmp(const char* a, const char* b) { return strcasecmp(a, b); }
