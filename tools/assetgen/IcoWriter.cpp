/*
 * Packs a list of pictures into one icon file held in memory until the end. Each picture is
 * encoded first, because its directory entry needs the byte length and offset; entries collect in
 * one buffer and encoded pictures in another, in the same order. The two are then written back to
 * back, so the offsets hold only if nothing comes between them.
 */
#include "IcoWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

using Bytes = std::vector<unsigned char>;

// Emits the lowest byte first whatever the host's byte order: put(out, 40, 4) appends 40, 0, 0, 0.
void put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

unsigned char byteOf(double v) { return static_cast<unsigned char>(std::lround(v * 255.0)); }

Bytes pngOf(const Image& image) {
    Bytes out;
    // Captures nothing, so it converts to cairo's plain callback pointer; the buffer arrives
    // through the closure argument.
    auto append = [](void* into, const unsigned char* data, unsigned int length) {
        static_cast<Bytes*>(into)->insert(static_cast<Bytes*>(into)->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(image.surface(), append, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode the icon as PNG");
    return out;
}

// A bitmap icon: its header (twice the height, for the colour rows and the mask's), the
// straight-alpha BGRA rows bottom first, then the mask, one bit a pixel set where the icon is
// clear, each row padded to 4 bytes.
Bytes bitmapOf(const Image& image) {
    // Rounds the mask row up to whole 32-bit words: a width of 48 gives 79 / 32 = 2 words, 8
    // bytes.
    const int w = image.width(), h = image.height(), maskRow = (w + 31) / 32 * 4;
    Bytes out;
    put(out, 40, 4);
    put(out, w, 4);
    put(out, 2 * h, 4);
    put(out, 1, 2);
    put(out, 32, 2);
    put(out, 0, 4);
    put(out, w * h * 4 + maskRow * h, 4);
    for (int i = 0; i < 4; ++i) put(out, 0, 4);
    Bytes mask;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < w; ++x) {
            double r, g, b, a;
            image.pixel(x, y, r, g, b, a);
            out.insert(out.end(), {byteOf(b), byteOf(g), byteOf(r), byteOf(a)});
            // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in row[1]. Partly
            // transparent pixels stay unset.
            if (byteOf(a) == 0) row[x / 8] |= 0x80 >> (x % 8);
        }
        mask.insert(mask.end(), row.begin(), row.end());
    }
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace

void writeIco(const std::vector<Image>& sizes, const std::string& path) {
    Bytes head, body;
    put(head, 0, 2);
    put(head, 1, 2);  // an icon, not a cursor
    put(head, static_cast<std::uint32_t>(sizes.size()), 2);
    // Offsets count from the file's start, past the directory: three pictures put the first at 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (const Image& image : sizes) {
        const Bytes data = image.width() >= 256 ? pngOf(image) : bitmapOf(image);
        head.push_back(static_cast<unsigned char>(image.width() % 256));  // 0 stands for 256
        head.push_back(static_cast<unsigned char>(image.height() % 256));
        put(head, 0, 2);  // no palette
        put(head, 1, 2);
        put(head, 32, 2);
        put(head, static_cast<std::uint32_t>(data.size()), 4);
        put(head, offset, 4);
        offset += static_cast<std::uint32_t>(data.size());
        body.insert(body.end(), data.begin(), data.end());
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    // A failed open also ends here, since the stream stays failed through both writes.
    if (!file) throw std::runtime_error("cannot write " + path);
}
