#ifndef TESTSUPPORT_TESTSOUND_H
#define TESTSUPPORT_TESTSOUND_H

#include <functional>
#include <initializer_list>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

// The mixer in tests and benchmarks, opened as the game opens it (44.1 kHz, 16-bit stereo,
// ten channels) on SDL's dummy driver unless SDL_AUDIODRIVER names another.
namespace testsupport {

// Opens the mixer once per process and leaves it open until the program shuts SDL down
// (SDL_mixer cannot be used again once closed); false when no audio device opens (the game
// is silent then).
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

// The mixer with playback held still and a short silent effect (an 8-bit mono WAV read from
// memory) in each of the given sound members: every effect played keeps its channel until
// the end of the test, so plays can be counted per chunk. On destruction the channels are
// halted, the chunks freed and the members emptied; the device stays open.
class HeldMixer {
public:
    explicit HeldMixer(std::initializer_list<Mix_Chunk**> soundMembers);
    ~HeldMixer();
    HeldMixer(const HeldMixer&) = delete;
    HeldMixer& operator=(const HeldMixer&) = delete;

    // How many times `chunk` was played: each play took a channel of its own.
    static int plays(const Mix_Chunk* chunk);

    const bool opened;

private:
    std::vector<Mix_Chunk**> members;
};

// Runs `play` with the game's own sounds, loaded by the game's loadSounds on a mixer opened
// for them, then frees them with freeSounds and closes the mixer, as the program does. When
// no device opens nothing is loaded and `play` runs with the game silent, as it runs then.
void withGameSounds(const std::function<void()>& play);
}

#endif
