/*
 * Hands the path straight to SDL_mixer, which returns null on failure.
 */
#include "MusicReader.h"

Mix_Music* MusicReader::load(const char* path) { return Mix_LoadMUS(path); }
