// Prints what the picture reader it is linked with makes of each file named: the size and an
// FNV-1a digest of the RGBA bytes, or "refused". Built once with the desktop's reader and once
// with Windows', so that pictures.sh can compare the two.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PictureReader.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* name = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
        SDL_RWops* stream = SDL_RWFromFile(argv[i], "rb");
        std::vector<Uint8> pixels;
        int width = 0, height = 0;
        if (!stream || !PictureReader::readStream(stream, pixels, width, height)) {
            std::printf("%s refused\n", name);
            continue;
        }
        std::uint64_t digest = 14695981039346656037ull;
        for (Uint8 byte : pixels) digest = (digest ^ byte) * 1099511628211ull;
        std::printf("%s %dx%d %016llx\n", name, width, height, static_cast<unsigned long long>(digest));
    }
    return 0;
}
