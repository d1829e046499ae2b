#ifndef MUSICREADER_H
#define MUSICREADER_H

#include <SDL_mixer.h>

// How a music track is read: a seam every platform provides. Whatever the way, the track
// plays, loops, fades in and restarts from its beginning through SDL_mixer's music calls.
// - Linux and the page, src/platform/sdl/MusicReader.cpp: the file handed to SDL_mixer's own
//   MP3 decoder, which streams it (on the page, Emscripten's SDL_mixer hands it to the
//   browser's audio).
// - Windows, windows/MusicReader.cpp: its SDL_mixer decodes no MP3, so the track is decoded
//   whole by libmpg123 into a WAV file in memory (some 7 MB a track), which SDL_mixer plays.
// What may differ: how long the read takes, what it holds in memory, and which damaged files
// are refused rather than played as far as they decode.
namespace MusicReader {

// The track at `path`, or null (the game plays on without it) when it cannot be read. Only
// while the mixer is open (Mix_OpenAudio): without a sound device reading a track can crash
// inside SDL's audio conversion (seen on Windows), and the game reads none then. The caller
// frees it with Mix_FreeMusic, before the mixer closes.
Mix_Music* load(const char* path);

}

#endif
