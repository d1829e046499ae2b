/*
 * Opens the mixer for tests and lends silent chunks to the game's sound pointers, taking them back
 * on destruction. openAudio opens the mixer once and leaves it open, whereas withGameSounds makes
 * an open of its own and closes it again.
 */
#include "support/TestSound.h"

#include <cstdint>
#include <cstdlib>

#include "Tessik.h"
#include "support/TestShutdown.h"

namespace testsupport {

namespace {

// The device and channels the game itself sets up; Mix_QuerySpec tells whether it opened.
bool openMixer() {
    // The final 0 keeps a driver already chosen in the environment; SDL reads the variable when
    // audio starts below.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    shutDownSdlAtExit();
    setUpMixer();
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

// 64 samples of silence as a WAV file in memory.
std::vector<std::uint8_t> silentWav() {
    std::vector<std::uint8_t> wav;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    const std::uint32_t samples = 64;
    tag("RIFF");
    // The RIFF size counts what follows it: 4 + 24 + 8 bytes of headers and 64 of samples, 100 in
    // all.
    u32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050);
    u16(1);
    u16(8);
    tag("data");
    u32(samples);
    // 8-bit WAV samples are unsigned, so silence is 128, not 0.
    wav.insert(wav.end(), samples, 128);
    return wav;
}

}

bool openAudio() {
    // Tried once; a failure is remembered as well.
    static const bool open = openMixer();
    return open;
}

// Mix_QuickLoad_RAW does not copy, so the chunk plays straight from `samples`, which must outlive
// it.
SilentSound::SilentSound(Mix_Chunk*& member)
    : member(member), samples(44100 * 4 * 10, 0),
      chunk(Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()))) {
    member = chunk;
}

SilentSound::~SilentSound() {
    member = nullptr;
    // Channels stop before the chunk and its buffer go.
    Mix_HaltChannel(-1);
    if (chunk) Mix_FreeChunk(chunk);
}

HeldMixer::HeldMixer(std::initializer_list<Mix_Chunk**> soundMembers) : opened(openAudio()), members(soundMembers) {
    // With the device paused no channel advances, so even this tiny sound stays playing and can be
    // counted.
    SDL_PauseAudio(1);
    std::vector<std::uint8_t> wav = silentWav();
    for (Mix_Chunk** member : members)
        *member = Mix_LoadWAV_RW(SDL_RWFromMem(wav.data(), static_cast<int>(wav.size())), 1);
}

HeldMixer::~HeldMixer() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk** member : members) {
        Mix_FreeChunk(*member);
        *member = nullptr;
    }
}

int HeldMixer::plays(const Mix_Chunk* chunk) {
    int n = 0;
    // Mix_GetChunk may still name a finished sound, hence the check that the channel is playing.
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == chunk) ++n;
    return n;
}

void withGameSounds(const std::function<void()>& play) {
    const bool open = openMixer();
    if (open) loadSounds();
    // Runs even without a mixer, just with no sounds loaded.
    play();
    if (!open) return;
    freeSounds();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}
