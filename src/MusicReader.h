#ifndef MUSICREADER_H
#define MUSICREADER_H

#include <SDL_mixer.h>

// How a music track is read: a seam every platform provides. The desktop and the page hand
// the file to SDL_mixer's own MP3 decoder (src/platform/sdl/MusicReader.cpp); a platform
// whose SDL_mixer cannot decode MP3 reads it another way. Whatever the way, the track plays,
// loops, fades in and restarts from its beginning through SDL_mixer's music calls.
namespace MusicReader {

// The track at `path`, or null (the game plays on without it) when it cannot be read. The
// caller frees it with Mix_FreeMusic.
Mix_Music* load(const char* path);

}

#endif
