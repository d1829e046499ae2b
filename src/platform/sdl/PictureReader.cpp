#include "PictureReader.h"

#include <SDL_image.h>

#include <cstring>

#include "PixelMasks.h"

namespace {

Uint32 bigEndian(const Uint8* bytes, int count) {
    Uint32 value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// A PNG is a signature, then chunks (length, type, data, CRC) up to IEND. Each chunk must lie
// inside the stream: SDL_image ignores short reads, so libpng would go on through stale
// bytes, for seconds when the claimed length is large. Leaves the stream where it was.
bool pngIsWholeAndSane(SDL_RWops* source) {
    const int start = SDL_RWtell(source);
    const int end = SDL_RWseek(source, 0, RW_SEEK_END);
    bool whole = false;
    bool sane = false;
    for (int offset = start + 8; !whole && end - offset >= 12;) {
        Uint8 chunk[16];
        const bool isHeader = offset == start + 8;
        SDL_RWseek(source, offset, RW_SEEK_SET);
        if (SDL_RWread(source, chunk, 1, isHeader ? 16 : 8) != (isHeader ? 16 : 8)) break;
        const Uint32 length = bigEndian(chunk, 4);
        if (length > static_cast<Uint32>(end - offset - 12)) break;
        if (isHeader)
            sane = std::memcmp(chunk + 4, "IHDR", 4) == 0 && length >= 8 &&
                   PictureReader::sidesFit(bigEndian(chunk + 8, 4), bigEndian(chunk + 12, 4));
        whole = std::memcmp(chunk + 4, "IEND", 4) == 0;
        offset += 12 + static_cast<int>(length);
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return whole && sane;
}

// The size of a JPEG sits in its start-of-frame segment, reached through the segments
// before it. Leaves the stream where it was.
bool jpegIsSane(SDL_RWops* source) {
    const int start = SDL_RWtell(source);
    bool sane = false;
    Uint8 bytes[5];
    SDL_RWseek(source, start + 2, RW_SEEK_SET);  // past the start-of-image marker
    while (SDL_RWread(source, bytes, 1, 2) == 2 && bytes[0] == 0xFF) {
        const Uint8 marker = bytes[1];
        if (marker == 0xFF) {  // fill byte before a marker
            SDL_RWseek(source, -1, RW_SEEK_CUR);
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) break;                         // image end or scan data, and no frame
        if (SDL_RWread(source, bytes, 1, 2) != 2) break;
        const int length = static_cast<int>(bigEndian(bytes, 2));
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            sane = length >= 8 && SDL_RWread(source, bytes, 1, 5) == 5 &&
                   PictureReader::sidesFit(bigEndian(bytes + 1, 2), bigEndian(bytes + 3, 2));
            break;
        }
        if (length < 2 || SDL_RWseek(source, length - 2, RW_SEEK_CUR) < 0) break;
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return sane;
}

// The game ships PNG and JPEG pictures only. SDL_image's other decoders are not safe on a
// damaged file (its GIF reader loops forever on a cut extension block): they are never tried.
SDL_Surface* decodePicture(SDL_RWops* source) {
    SDL_Surface* image = nullptr;
    if (IMG_isPNG(source) && pngIsWholeAndSane(source))
        image = IMG_LoadPNG_RW(source);
    else if (IMG_isJPG(source) && jpegIsSane(source))
        image = IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    return image;
}

// The decoded picture as 32-bit RGBA bytes, bottom row first.
bool convert(SDL_Surface* image, std::vector<Uint8>& pixels) {
    SDL_PixelFormat format = *image->format;
    // The 32-bit target has no palette; keeping the source's would make SDL refuse an
    // all-black palette as "empty".
    format.palette = nullptr;
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = RGBA_RMASK;
    format.Gmask = RGBA_GMASK;
    format.Bmask = RGBA_BMASK;
    format.Amask = RGBA_AMASK;
    SDL_Surface* converted = SDL_ConvertSurface(image, &format, 0);
    if (!converted) return false;
    PictureReader::bottomRowFirst(static_cast<const Uint8*>(converted->pixels), converted->pitch, converted->w,
                                  converted->h, pixels);
    SDL_FreeSurface(converted);
    return true;
}

}

bool PictureReader::readStream(SDL_RWops* source, std::vector<Uint8>& pixels, int& width, int& height) {
    SDL_Surface* image = decodePicture(source);
    if (!image) return false;
    const bool read = image->w > 0 && image->h > 0 && convert(image, pixels);
    if (read) {
        width = image->w;
        height = image->h;
    }
    SDL_FreeSurface(image);
    return read;
}
