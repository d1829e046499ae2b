// Feeds arbitrary text to cursorFromXPM as an array of lines: every line on the heap at its
// own length and the array ending with its null entry, so that any read past a line or past
// the array shows under the address sanitizer.
#include "sdlglutils.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// SDL makes cursors through the video layer: it needs a window.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE)) std::abort();
    // libFuzzer ends the run with exit(): the window is closed on the way out.
    std::atexit(SDL_Quit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<char[]>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n') continue;
        const std::size_t length = i - start;
        lines.emplace_back(new char[length + 1]);
        if (length) std::memcpy(lines.back().get(), data + start, length);
        lines.back()[length] = '\0';
        start = i + 1;
    }
    std::unique_ptr<const char*[]> xpm(new const char*[lines.size() + 1]);
    for (std::size_t i = 0; i < lines.size(); ++i) xpm[i] = lines[i].get();
    xpm[lines.size()] = nullptr;

    SDL_Cursor* cursor = cursorFromXPM(xpm.get());
    if (cursor) {
        // Only a well-formed picture may get through.
        if (cursor->area.w % 8 != 0 || cursor->area.w == 0 || cursor->area.h == 0 ||
            cursor->hot_x >= cursor->area.w || cursor->hot_y >= cursor->area.h)
            std::abort();
        SDL_FreeCursor(cursor);
    }
    return 0;
}
