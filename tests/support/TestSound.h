#ifndef TESTSUPPORT_TESTSOUND_H
#define TESTSUPPORT_TESTSOUND_H

#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

namespace testsupport {

// The mixer on SDL's dummy driver, opened once per process; false when no audio device
// opens (the game is silent then).
bool openAudio();

// Ten seconds of silence put in a class's sound member for the length of a test: a sound
// that is still playing when the test counts the busy channels. The member is emptied again
// however the test ends.
class SilentSound {
public:
    explicit SilentSound(Mix_Chunk*& member);
    ~SilentSound();
    SilentSound(const SilentSound&) = delete;
    SilentSound& operator=(const SilentSound&) = delete;

private:
    Mix_Chunk*& member;
    std::vector<Uint8> samples;
    Mix_Chunk* chunk;
};

}

#endif
