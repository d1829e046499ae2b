#include "support/TestSound.h"

#include <cstdlib>

namespace testsupport {

bool openAudio() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
        Mix_AllocateChannels(10);
        return true;
    }();
    return open;
}

SilentSound::SilentSound(Mix_Chunk*& member)
    : member(member), samples(44100 * 4 * 10, 0),
      chunk(Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()))) {
    member = chunk;
}

SilentSound::~SilentSound() {
    member = nullptr;
    Mix_HaltChannel(-1);
    if (chunk) Mix_FreeChunk(chunk);
}

}
