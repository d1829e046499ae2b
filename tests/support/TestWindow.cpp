/*
 * Opens the window the drawing tests share, reads its pixels back and writes PNG files for tests
 * to load. beginFrame, fillScreen and the two read functions work on the current GL context, so
 * openWindow has to come first; channelTolerance calls it itself. writePng builds a file in
 * memory, from rows to a zlib stream to checksummed chunks, and saves it under tempDir. The window
 * and the folder are made on first use, and each registers its own clean-up at exit.
 */
#include "support/TestWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Tessik.h"
#include "support/TestShutdown.h"

namespace testsupport {

namespace {

std::string g_tempDir;

// Runs at exit, where an exception would end the process, so the error_code overload is used and a
// failed removal is ignored.
void removeTempDir() {
    if (!g_tempDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_tempDir, ignored);
    }
}
}

// An existing video surface counts as the open window, whoever made it. Without a window no
// drawing test can go on, so failure aborts the whole program.
void openWindow() {
    if (SDL_GetVideoSurface()) return;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !SDL_SetVideoMode(1024, 768, 32, SDL_OPENGL)) {
        std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
        std::abort();
    }
    shutDownSdlAtExit();
}

namespace {

// The bits of red, green, blue and alpha of the colour buffer drawn into, as OpenGL reports
// them, read once, the first time a tolerance is asked for.
const std::array<GLint, 4>& channelBits() {
    // glGetIntegerv needs a current context, so the window is opened first. The order of the array
    // matches the channel numbers passed to channelTolerance.
    static const std::array<GLint, 4> bits = [] {
        openWindow();
        std::array<GLint, 4> b{};
        const GLenum channels[] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS};
        for (std::size_t i = 0; i < b.size(); ++i) glGetIntegerv(channels[i], &b[i]);
        return b;
    }();
    return bits;
}

}

// The step is 255 / levels rounded up. At 5 bits there are 31 levels and the step is 285 / 31 = 9,
// so a tolerance of 3 becomes 12; at 6 bits the step is 5 and it becomes 8.
int channelTolerance(int channel, int tolerance) {
    const int bits = channelBits().at(static_cast<std::size_t>(channel));
    if (bits >= 8) return tolerance;
    if (bits <= 0) return 255;  // a channel the window lacks reads back as full
    const int levels = (1 << bits) - 1;
    return tolerance + (255 + levels - 1) / levels;
}

void beginFrame() {
    glClearColor(0, 0, 0, 0);
    setUpFrame();
    glColor4d(1, 1, 1, 1);
}

std::array<std::uint8_t, 4> readPixel(int x, int y) {
    std::array<std::uint8_t, 4> px{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// GL keeps the current colour between calls, so it is put back to white for whatever is drawn
// next. Alpha 1 makes the quad cover what was there under source-alpha blending.
void fillScreen(double red, double green, double blue) {
    glColor4d(red, green, blue, 1);
    glBegin(GL_QUADS);
    glVertex2d(0, 0);
    glVertex2d(1024, 0);
    glVertex2d(1024, 768);
    glVertex2d(0, 768);
    glEnd();
    glColor4d(1, 1, 1, 1);
}

std::vector<std::uint8_t> readScreen() {
    std::vector<std::uint8_t> rgba(1024 * 768 * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// An exact comparison that counts a pixel once however many of its channels differ. Screens of
// different sizes count as wholly different, by the larger one's pixels.
std::size_t differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    return n;
}

// mkdtemp replaces the X's in place, so it needs a writable string. g_tempDir is set only after
// success, which also keeps the exit handler from being registered twice.
std::string tempDir() {
    if (g_tempDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quolt-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        g_tempDir = pattern;
        std::atexit(removeTempDir);
    }
    return g_tempDir;
}

// SDL_image reads PNG but SDL 1.2 cannot write it: the test images are written as
// uncompressed PNG by hand (stored deflate blocks), which every PNG reader accepts.
namespace {

// Works bit by bit; the mask is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch. The final inversion is left to the caller.
std::uint32_t crc32(const std::uint8_t* data, size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length covers the data alone, while the checksum covers type and data, so start is taken
// after the length is written. type must have four characters.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}

std::string writePng(const std::string& name, int width, int height, const std::vector<std::uint32_t>& rgbaPixels,
                     bool alpha) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Every PNG row opens with a filter byte; 0 means the pixels follow unfiltered.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = rgbaPixels[static_cast<size_t>(y * width + x)];
            for (int s = 24; s >= (alpha ? 0 : 8); s -= 8) raw.push_back(static_cast<std::uint8_t>(c >> s));
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    // A stored block's length field has 16 bits, hence the 65535 limit. The 320 x 64 digit strip
    // has 64 * 1281 = 81984 raw bytes and takes two blocks, 65535 and 16449, the second flagged as
    // last. Length and complement go low byte first.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed rows, which ends a zlib stream high byte first, unlike the
    // block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) { a = (a + v) % 65521; b = (b + a) % 65521; }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then default compression, default filtering
    // and no interlacing. The type has to agree with the bytes per pixel pushed above.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});

    std::string path = tempDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    return path;
}

std::string writeSolidPng(const std::string& name, int width, int height, std::uint32_t rgba) {
    return writePng(name, width, height,
                    std::vector<std::uint32_t>(static_cast<size_t>(width * height), rgba));
}

}
