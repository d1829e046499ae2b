/*
 * Checks texture loading and sharing, surface flipping, screenshots, axis drawing, full screen
 * switching and the image to XPM to cursor chain against a real SDL and OpenGL context. Tests that
 * touch GL open the window first, build small images in the temporary folder and read the result
 * back from the GL state, from SDL surfaces or from the written file. The texture helpers read
 * whatever texture is bound, so a load or a bind has to come right before them. Texture leaks show
 * as a difference between two counts of live names. The XPM text made by one function is also fed
 * to the cursor function, which ties their formats together.
 */
#include "sdlglutils.h"

#include "support/TestResources.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using testsupport::liveTextureNames;
using testsupport::openWindow;
using testsupport::tempDir;
using testsupport::writePng;
using testsupport::writeSolidPng;

// Colours are packed as 0xRRGGBBAA, the layout boundTexels gives back, so file pixels and texels
// compare directly. HALF_WHITE has alpha 0x80, that is 128 of 255.
constexpr std::uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF, BLUE = 0x0000FFFF,
                        HALF_WHITE = 0xFFFFFF80;

// The stream is a temporary that dies at the end of its statement, so the bytes are flushed and
// the file closed before the path is returned to a loader. Binary mode keeps the bytes as given.
std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = tempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The string is built from an iterator range, not from a C string, so zero bytes inside the image
// data do not cut it short.
std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return writeFile(name, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// text comparison in the calling test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level `level` of the bound texture as 0xRRGGBBAA values, first row at t = 0.
std::vector<std::uint32_t> boundTexels(int level) {
    // The size is asked of GL, not passed in, so a wrongly sized upload shows as a vector of the
    // wrong length. An undefined level has size 0 x 0 and gives an empty vector.
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(w * h * 4));
    // Tight packing makes each row exactly 4 * w bytes, which matches the buffer size. The setting
    // stays in the context after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<std::uint32_t> texels;
    // Shifting byte by byte gives the same value on either byte order: the bytes FF 00 00 FF
    // become 0xFF0000FF, opaque red.
    for (size_t i = 0; i < bytes.size(); i += 4)
        texels.push_back(std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16 |
                         std::uint32_t(bytes[i + 2]) << 8 | bytes[i + 3]);
    return texels;
}

// Reads the currently bound texture, so the caller must have bound the one it means.
GLint boundTextureParameter(GLenum pname) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
    return value;
}

// A level that was never defined reports width 0, which is how a test tells a texture without
// mipmaps from one with them.
GLint levelWidth(int level) {
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
}

// ---------------------------------------------------------------- loadTexture

// A 2 x 2 indexed PNG whose one-colour palette is black, and an 8 x 8 grey JPEG running from
// white at the top to black at the bottom.
const std::vector<std::uint8_t> BLACK_PALETTE_PNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0x45, 0x68, 0xFD,
    0x16, 0x00, 0x00, 0x00, 0x03, 0x50, 0x4C, 0x54, 0x45, 0x00, 0x00, 0x00, 0xA7, 0x7A, 0x3D, 0xDA,
    0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0x60, 0x00, 0x01, 0x00, 0x00,
    0x06, 0x00, 0x01, 0x66, 0xF4, 0xC9, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82,
};

// Used in three ways: loaded whole, copied with a patched frame header, and cut after 40 bytes. A
// replacement must stay 8 x 8 and keep its frame header beyond byte 40.
const std::vector<std::uint8_t> GREY_GRADIENT_JPG = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03,
    0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x06, 0x04, 0x04, 0x04, 0x04, 0x04, 0x08, 0x06,
    0x06, 0x05, 0x06, 0x09, 0x08, 0x0A, 0x0A, 0x09, 0x08, 0x09, 0x09, 0x0A, 0x0C, 0x0F, 0x0C, 0x0A,
    0x0B, 0x0E, 0x0B, 0x09, 0x09, 0x0D, 0x11, 0x0D, 0x0E, 0x0F, 0x10, 0x10, 0x11, 0x10, 0x0A, 0x0C,
    0x12, 0x13, 0x12, 0x10, 0x13, 0x0F, 0x10, 0x10, 0x10, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08,
    0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xC4, 0x00, 0x17,
    0x10, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x19, 0x66, 0xA3, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x1A,
    0x65, 0x1E, 0xA7, 0xFF, 0xD9,
};

// Runs the same picture through both loading modes. Four different colours make a vertical flip, a
// horizontal flip and a channel swap each give a different texel list.
TEST(LoadTexture, FileTopLeftIsTexelAtTopLeftWithAndWithoutMipmaps) {
    openWindow();
    // Pixels are listed from the top row: red and green above, blue and half-transparent white
    // below.
    const std::string path = writePng("quad.png", 2, 2, {RED, GREEN, BLUE, HALF_WHITE});
    for (bool mipmap : {true, false}) {
        SCOPED_TRACE(mipmap ? "mipmapped" : "single level");
        const GLuint name = loadTexture(path.c_str(), mipmap);
        ASSERT_NE(name, 0u);
        // The loader has to leave the new texture bound, since the texel and parameter checks
        // below name no texture.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), name);
        // Row t = 0 is the bottom of the file, so (s 0, t 1) is its top-left pixel.
        EXPECT_EQ(boundTexels(0), (std::vector<std::uint32_t>{BLUE, HALF_WHITE, RED, GREEN}));
        EXPECT_EQ(boundTextureParameter(GL_TEXTURE_MIN_FILTER),
                  mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        EXPECT_EQ(boundTextureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // A 2 x 2 image has a 1 x 1 level below it when mipmapped. Without mipmaps level 1 is
        // undefined and its width reads 0.
        EXPECT_EQ(levelWidth(1), mipmap ? 1 : 0);
    }
}

TEST(LoadTexture, EveryCallCreatesItsOwnName) {
    openWindow();
    const std::string path = writeSolidPng("solid.png", 4, 4, GREEN);
    // Counting from a starting value keeps textures left by earlier tests out of the result. Two
    // loads of one file must add exactly two names.
    const int before = liveTextureNames();
    const GLuint first = loadTexture(path.c_str(), true);
    const GLuint second = loadTexture(path.c_str(), true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(liveTextureNames(), before + 2);
}

// A picture whose only colour is zero in red, green and blue is still a valid picture: all four
// texels must come back black with full alpha, 0x000000FF.
TEST(LoadTexture, AllBlackPalettedImageLoads) {
    openWindow();
    const std::string path = writeFile("black.png", BLACK_PALETTE_PNG);
    ASSERT_NE(loadTexture(path.c_str(), false), 0u);
    EXPECT_EQ(boundTexels(0), std::vector<std::uint32_t>(4, 0x000000FF));
}

TEST(LoadTexture, JpegTopRowIsAtTopOfTheTexture) {
    openWindow();
    const std::string path = writeFile("gradient.jpg", GREY_GRADIENT_JPG);
    ASSERT_NE(loadTexture(path.c_str(), false), 0u);
    const std::vector<std::uint32_t> texels = boundTexels(0);
    // The size must be 8 * 8 = 64 before the ends are read, because front and back on an empty
    // vector are undefined.
    ASSERT_EQ(texels.size(), 64u);
    EXPECT_EQ(texels.front(), 0x000000FFu);  // s 0, t 0: bottom-left of the file, black
    EXPECT_EQ(texels.back(), 0xFFFFFFFFu);   // s 1, t 1: top-right, white
}

// Tests both sides of the limit: 2048 loads, 2049 gives 0, for width and height separately and for
// both file formats.
TEST(LoadTexture, SidesUpTo2048Pixels) {
    openWindow();
    const int before = liveTextureNames();
    const std::string largest = writeSolidPng("largest.png", 2048, 1, GREEN);
    const GLuint name = loadTexture(largest.c_str(), false);
    EXPECT_NE(name, 0u);
    const std::string wider = writeSolidPng("wider.png", 2049, 1, GREEN);
    const std::string taller = writeSolidPng("taller.png", 1, 2049, GREEN);
    // The same limit read from a JPEG's frame header, whose height comes 5 bytes after its
    // marker and its width 7: 8 x 8 patched to 8 x 2049 and to 2049 x 8.
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    // The marker is searched for instead of given as a fixed index, and the assertion below stops
    // the test before a failed search could be used as a position.
    const auto frame = std::search(GREY_GRADIENT_JPG.begin(), GREY_GRADIENT_JPG.end(), std::begin(startOfFrame),
                                   std::end(startOfFrame));
    ASSERT_NE(frame, GREY_GRADIENT_JPG.end());
    // The iterator belongs to the constant array, so it is turned into an index before it is
    // applied to the copy. Offsets count from the marker's first byte: two marker bytes, two
    // length bytes and one precision byte come before the height.
    auto patchedJpeg = [&](const char* name, std::ptrdiff_t offset) {
        std::vector<std::uint8_t> jpeg = GREY_GRADIENT_JPG;
        const auto at = jpeg.begin() + (frame - GREY_GRADIENT_JPG.begin()) + offset;
        // JPEG stores sizes with the high byte first, so 0x08 0x01 reads as 8 * 256 + 1 = 2049.
        at[0] = 0x08;
        at[1] = 0x01;
        return writeFile(name, jpeg);
    };
    const std::string tallJpeg = patchedJpeg("tall.jpg", 5);
    const std::string wideJpeg = patchedJpeg("wide.jpg", 7);
    for (const std::string& path : {wider, taller, tallJpeg, wideJpeg})
        for (bool mipmap : {true, false}) EXPECT_EQ(loadTexture(path.c_str(), mipmap), 0u) << path;
    // Only the 2048 pixel image may have added a name; the eight refused loads must leave none
    // behind.
    EXPECT_EQ(liveTextureNames(), before + 1);
}

TEST(LoadTexture, UnusableFilesGiveZeroAndNoNameAndPrintNothing) {
    openWindow();
    const std::string png = readFile(writeSolidPng("whole.png", 8, 8, RED));
    // The bitmap is a well-formed picture that SDL itself writes, so its refusal comes from the
    // format and not from damaged data.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_SaveBMP(surface, (tempDir() + "/bitmap.bmp").c_str());
    SDL_FreeSurface(surface);
    const std::string bitmap = readFile(tempDir() + "/bitmap.bmp");
    // The PNG cases cut at fixed places of the format. The signature (8 bytes) and header chunk
    // (25) end at byte 33, so bytes 33 to 40 are the next chunk's length and type; the replacement
    // claims 0x10004052 bytes, far more than the file holds. Its length of 8 is given explicitly
    // because it contains a zero byte. The closing chunk is the last 12 bytes: length, type and
    // checksum.
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", tempDir() + "/no-such-image.png"},
        {"empty", writeFile("empty.png", "")},
        {"garbage", writeFile("garbage.png", "this is no picture at all, just words")},
        {"truncated", writeFile("truncated.png", png.substr(0, png.size() / 2))},
        {"a folder", tempDir()},
        {"a chunk running past the end", writeFile("long-chunk.png", png.substr(0, 33) +
                                                   std::string("\x10\x00\x40\x52IDAT", 8) +
                                                   png.substr(41))},
        {"no end chunk", writeFile("no-end.png", png.substr(0, png.size() - 12))},
        {"a JPEG cut before its frame", writeFile("cut.jpg", std::string(
                                                  GREY_GRADIENT_JPG.begin(),
                                                  GREY_GRADIENT_JPG.begin() + 40))},
        {"a bitmap, not a format of the game", writeFile("black.bmp", bitmap)},
    };
    const int before = liveTextureNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool mipmap : {true, false}) {
            // Each capture has to be ended by GetCapturedStdout before the next begins, so the
            // load sits between the two. Only standard output is checked.
            testing::internal::CaptureStdout();
            EXPECT_EQ(loadTexture(c.path.c_str(), mipmap), 0u);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        }
    }
    EXPECT_EQ(loadTexture(nullptr, true), 0u);
    // One count after all the cases covers both modes and the null path: a name generated before a
    // failure was noticed and then not deleted would show here.
    EXPECT_EQ(liveTextureNames(), before);
}

// ---------------------------------------------------------------- sharedTexture

TEST(SharedTexture, SameFileGivesTheSameMipmappedName) {
    openWindow();
    const std::string grunt = writeSolidPng("grunt.png", 4, 4, RED);
    const std::string beam = writeSolidPng("beam.png", 4, 4, BLUE);
    const int before = liveTextureNames();
    const GLuint first = sharedTexture(grunt.c_str());
    ASSERT_NE(first, 0u);
    // The name is bound explicitly, because a shared lookup that finds an existing texture need
    // not bind it.
    glBindTexture(GL_TEXTURE_2D, first);
    EXPECT_EQ(boundTextureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(sharedTexture(grunt.c_str()), first);
    // Two requests for the same file add one name in total. The second file below then adds
    // exactly one more.
    EXPECT_EQ(liveTextureNames(), before + 1);

    const GLuint other = sharedTexture(beam.c_str());
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, first);
    EXPECT_EQ(liveTextureNames(), before + 2);
}

TEST(SharedTexture, NameThatIsNoLongerATextureIsLoadedAgain) {
    openWindow();
    const std::string path = writeSolidPng("tower.png", 2, 2, GREEN);
    GLuint name = sharedTexture(path.c_str());
    ASSERT_NE(name, 0u);
    glDeleteTextures(1, &name);  // as a new context would have lost it

    // GL may hand out a freed name again, so the new name is not compared with the old one. What
    // counts is that it is a live texture with the right texels, and that it is shared from then
    // on.
    const GLuint reloaded = sharedTexture(path.c_str());
    ASSERT_NE(reloaded, 0u);
    EXPECT_TRUE(glIsTexture(reloaded));
    glBindTexture(GL_TEXTURE_2D, reloaded);
    EXPECT_EQ(boundTexels(0), std::vector<std::uint32_t>(4, GREEN));
    EXPECT_EQ(sharedTexture(path.c_str()), reloaded);
}

TEST(SharedTexture, FailureIsRememberedAndCreatesNoName) {
    openWindow();
    const std::string path = tempDir() + "/late.png";
    // Taken before the first failure, so the final count covers the failed request, its repeat
    // after the file exists, and the null path.
    const int before = liveTextureNames();
    EXPECT_EQ(sharedTexture(path.c_str()), 0u);
    // Written only now: the failed file is not read again.
    writeSolidPng("late.png", 2, 2, RED);
    EXPECT_EQ(sharedTexture(path.c_str()), 0u);
    EXPECT_EQ(sharedTexture(nullptr), 0u);
    EXPECT_EQ(liveTextureNames(), before);
}

// ---------------------------------------------------------------- flipSurface

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Red sits in the lowest byte of the pixel value and alpha in the highest. The smart pointer
// carries SDL_FreeSurface, so a failing assertion does not leak the surface.
SurfacePtr rgbaSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00,
                                           0x00FF0000, 0xFF000000),
                      SDL_FreeSurface);
}

// Rows are stepped by pitch, which is in bytes and may exceed w * 4. Only for 32-bit surfaces; x
// and y are not range checked.
std::uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    std::uint32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return value;
}

// The counterpart of pixelAt, with the same 32-bit layout and the same lack of range checks.
void setPixel(SDL_Surface* s, int x, int y, std::uint32_t value) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, &value, 4);
}

TEST(FlipSurface, MirrorsRowsAndLeavesTheSourceAlone) {
    // One row is the smallest case; three rows have a middle one that must stay in place while the
    // outer two swap.
    for (int height : {1, 3}) {
        SCOPED_TRACE(height);
        SurfacePtr source = rgbaSurface(2, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2; ++x) setPixel(source.get(), x, y, 0x11000000u * (y + 1) + x);

        // The returned surface is a new one that the caller frees. Were it the source itself, both
        // pointers would free it, hence the inequality check below.
        SurfacePtr flipped(flipSurface(source.get()), SDL_FreeSurface);
        ASSERT_TRUE(flipped);
        ASSERT_NE(flipped.get(), source.get());
        EXPECT_EQ(flipped->w, 2);
        EXPECT_EQ(flipped->h, height);
        EXPECT_EQ(flipped->format->BitsPerPixel, 32);
        EXPECT_EQ(flipped->format->Rmask, source->format->Rmask);
        EXPECT_EQ(flipped->format->Amask, source->format->Amask);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2; ++x) {
                // Row y of the copy holds source row height - 1 - y. With height 3, the copy's row
                // 0 must hold 0x33000000 and 0x33000001, written to source row 2.
                EXPECT_EQ(pixelAt(flipped.get(), x, y), 0x11000000u * (height - y) + x);
                EXPECT_EQ(pixelAt(source.get(), x, y), 0x11000000u * (y + 1) + x);
            }
    }
}

TEST(FlipSurface, SourceWithLongerRowsThanTheCopy) {
    // Each row is 16 bytes long but holds only two pixels, 8 bytes; 0xDEAD fills the rest.
    // Stepping through the source with a pitch of 8 would take 0xDEAD for the second row. SDL uses
    // this memory without copying it, so the array is declared first and outlives the surface.
    std::array<std::uint32_t, 8> memory{1, 2, 0xDEAD, 0xDEAD, 3, 4, 0xDEAD, 0xDEAD};
    SurfacePtr source(SDL_CreateRGBSurfaceFrom(memory.data(), 2, 2, 32, 16, 0x000000FF,
                                               0x0000FF00, 0x00FF0000, 0xFF000000),
                      SDL_FreeSurface);
    SurfacePtr flipped(flipSurface(source.get()), SDL_FreeSurface);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(pixelAt(flipped.get(), 0, 0), 3u);
    EXPECT_EQ(pixelAt(flipped.get(), 1, 0), 4u);
    EXPECT_EQ(pixelAt(flipped.get(), 0, 1), 1u);
    EXPECT_EQ(pixelAt(flipped.get(), 1, 1), 2u);
}

TEST(FlipSurface, KeepsThePalette) {
    // With 8 bits per pixel the surface stores palette indices, so a correct flip needs both the
    // indices mirrored and the colours carried over.
    SurfacePtr source(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 2, 8, 0, 0, 0, 0), SDL_FreeSurface);
    SDL_Color colours[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    SDL_SetColors(source.get(), colours, 0, 2);
    static_cast<std::uint8_t*>(source->pixels)[0] = 0;
    // The second row starts at pitch, not at byte 1, since SDL pads rows even when they are one
    // pixel wide.
    static_cast<std::uint8_t*>(source->pixels)[source->pitch] = 1;

    SurfacePtr flipped(flipSurface(source.get()), SDL_FreeSurface);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(static_cast<std::uint8_t*>(flipped->pixels)[0], 1);
    EXPECT_EQ(static_cast<std::uint8_t*>(flipped->pixels)[flipped->pitch], 0);
    // Index 1 must still mean the colour set above. Matching indices alone would pass with a lost
    // palette.
    const SDL_Color& c = flipped->format->palette->colors[1];
    EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{40, 50, 60}));
    EXPECT_EQ(flipSurface(nullptr), nullptr);
}

// ---------------------------------------------------------------- takeScreenshot

std::array<int, 3> bmpColour(SDL_Surface* s, int x, int y) {
    // Reads a pixel of whatever depth the bitmap loaded with and lets SDL translate it through the
    // surface's format, so the tests do not depend on the file's channel order.
    SDL_LockSurface(s);
    const std::uint8_t* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch +
                            x * s->format->BytesPerPixel;
    // Starts at zero because a 24-bit pixel fills only three of the four bytes.
    Uint32 value = 0;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

TEST(TakeScreenshot, WritesTheViewportTopRowFirst) {
    openWindow();
    testsupport::beginFrame();
    glColor3ub(255, 0, 0);
    glRecti(100, 50, 164, 66);  // bottom half of the region
    glColor3ub(0, 255, 0);
    glRecti(100, 66, 164, 82);  // top half
    glColor3ub(0, 0, 255);
    // Covers the 8 x 8 corner at the left of the top half. It is drawn last so that it lies over
    // the green.
    glRecti(100, 74, 108, 82);  // its top-left corner
    // Set only after drawing: the rectangles are placed through the full-window viewport, and a
    // smaller one would scale them. The region spans x 100 to 164 and y 50 to 82, so an image
    // taken from the window's origin would show the wrong pixels.
    glViewport(100, 50, 64, 32);
    const std::string path = tempDir() + "/shot.bmp";
    const int result = takeScreenshot(path.c_str());
    // The full viewport is put back before any assertion can leave the test, so a failure here
    // does not disturb later drawing.
    glViewport(0, 0, 1024, 768);
    ASSERT_EQ(result, 0);

    SurfacePtr shot(SDL_LoadBMP(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 32);
    // GL counts rows from the bottom and the picture from the top: picture row 0 is window row 81,
    // in the blue corner, and row 31 is window row 50, in the red half.
    EXPECT_EQ(bmpColour(shot.get(), 0, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(bmpColour(shot.get(), 63, 0), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(bmpColour(shot.get(), 0, 31), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(bmpColour(shot.get(), 63, 31), (std::array<int, 3>{255, 0, 0}));
}

TEST(TakeScreenshot, UnwritablePathFails) {
    openWindow();
    EXPECT_EQ(takeScreenshot((tempDir() + "/no-such-folder/shot.bmp").c_str()), -1);
    EXPECT_EQ(takeScreenshot(nullptr), -1);
}

// ---------------------------------------------------------------- drawAxis

struct FeedbackLine {
    // Both ends in window coordinates, plus the colour taken from the first vertex.
    float x0, y0, x1, y1;
    std::array<float, 4> colour;
};

// Window coordinates come back through the viewport transform in float, and its last bit
// differs between GL set-ups; a wrong vertex is off by a pixel or more.
void expectEnds(const FeedbackLine& line, const std::array<float, 4>& ends) {
    const std::array<float, 4> got{line.x0, line.y0, line.x1, line.y1};
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], ends[i], 1e-3f) << "coordinate " << i;
}

TEST(DrawAxis, DrawsThreeColouredAxesAndRestoresState) {
    openWindow();
    testsupport::beginFrame();
    // Moves the origin to window point (100, 200), so the axes must follow the current matrix and
    // not start at the window's corner.
    glTranslated(100, 200, 0);
    glEnable(GL_TEXTURE_2D);
    // Texturing on, blending off and an unusual colour: a function that only reset things to fixed
    // values of its own would be caught by the checks at the end.
    glDisable(GL_BLEND);
    glColor4d(0.25, 0.5, 0.75, 1.0);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    std::vector<GLfloat> buffer(1024);
    // GL requires the buffer to be set before feedback mode begins. In that mode vertices are
    // written to the buffer instead of being drawn. GL_3D_COLOR gives seven floats per vertex: x,
    // y, z, red, green, blue, alpha.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawAxis(50.0);
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow. In that case the loop does not run and the line count check fails.
    const int n = glRenderMode(GL_RENDER);

    std::vector<FeedbackLine> lines;
    for (int i = 0; i < n;) {
        // Every record starts with a token stored as a float. Anything but a line stops the test,
        // because the step below fits only line records.
        const int token = static_cast<int>(buffer[size_t(i)]);
        ASSERT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
        const GLfloat* v = &buffer[size_t(i + 1)];
        // The second vertex starts seven floats after the first, so its x and y are v[7] and v[8].
        lines.push_back({v[0], v[1], v[7], v[8], {v[3], v[4], v[5], v[6]}});
        // One token and two vertices make 15 floats per line, so three axes fill 45 of the 1024.
        i += 1 + 2 * 7;
    }
    ASSERT_EQ(lines.size(), 3u);
    const std::array<float, 4> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    EXPECT_EQ(lines[0].colour, red);
    expectEnds(lines[0], {100, 200, 150, 200});
    EXPECT_EQ(lines[1].colour, green);
    expectEnds(lines[1], {100, 200, 100, 250});
    EXPECT_EQ(lines[2].colour, blue);

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    GLfloat width = 0, colour[4], after[16];
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Exact comparison works because 0.25, 0.5 and 0.75 have exact binary forms.
    EXPECT_EQ((std::array<float, 4>{colour[0], colour[1], colour[2], colour[3]}),
              (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // The matrix must be bit for bit the same, as restoring a saved one gives; undoing a transform
    // by its inverse could leave rounding errors.
    EXPECT_TRUE(std::equal(before, before + 16, after));
}

// ---------------------------------------------------------------- initFullScreen

TEST(InitFullScreen, SwitchesToTheFirstListedModeAndReportsIt) {
    openWindow();
    // SDL needs its video system running to list modes, hence the window first. It returns null
    // for no mode and -1 for any size, and neither may be indexed, so both are ruled out before
    // modes[0] is read.
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
    ASSERT_TRUE(modes && modes != reinterpret_cast<SDL_Rect**>(static_cast<intptr_t>(-1)))
        << "the virtual screen lists its size";
    unsigned int width = 0, height = 0;
    ASSERT_EQ(initFullScreen(&width, &height), 0);
    EXPECT_EQ(width, modes[0]->w);
    EXPECT_EQ(height, modes[0]->h);
    const SDL_Surface* screen = SDL_GetVideoSurface();
    EXPECT_EQ(screen->flags & (SDL_OPENGL | SDL_FULLSCREEN), Uint32(SDL_OPENGL | SDL_FULLSCREEN));
    EXPECT_EQ(unsigned(screen->w), width);
    // Both output pointers are optional; the switch must work without them.
    EXPECT_EQ(initFullScreen(nullptr, nullptr), 0);
}

// ---------------------------------------------------------------- XPMFromImage

// The image is written and converted from inside the temporary folder, so that the array
// name is the file name cut at its first '.'.
class XPMFromImageTest : public testing::Test {
protected:
    // The folder change holds for the whole process and is not undone afterwards. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        openWindow();
        ASSERT_EQ(chdir(tempDir().c_str()), 0);
    }
};

// Per column, cycling: transparent, black below the alpha threshold, black at it, dark
// grey, the lightest red that is not dark, white.
const std::uint32_t cycle[6] = {0x00000000, 0x0000007F, 0x00000080,
                                0x7F7F7FFF, 0x800000FF, 0xFFFFFFFF};

std::vector<std::uint32_t> cyclePixels(int width, int height) {
    std::vector<std::uint32_t> pixels;
    // Each row starts half a cycle further on: row 0 begins with the transparent entry, row 1 with
    // dark grey. Rows that were swapped or repeated would therefore differ from the expected text.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(cycle[(x + 3 * y) % 6]);
    return pixels;
}

TEST_F(XPMFromImageTest, PadsAThirtyWideImageToThirtyTwo) {
    // Two dots in the name show that the array name ends at the first one: arrow, not
    // arrow.cursor.
    writePng("arrow.cursor.png", 30, 2, cyclePixels(30, 2));
    ASSERT_EQ(XPMFromImage("arrow.cursor.png", "arrow.xpm"), 0);
    // Thirty pixels are five full cycles of six. Two transparent columns bring each row to 32, the
    // next multiple of 8, and the size line gives the padded width. Row 1 starts at the fourth
    // cycle entry, so it reads "X..  X" repeated.
    EXPECT_EQ(readFile("arrow.xpm"),
              "const char *arrow[] =\n"
              "\t{\n"
              "\t\t/* width height num_colors chars_per_pixel */\n"
              "\t\t\" 32 2 3 1 \",\n"
              "\t\t/* colors */\n"
              "\t\t\"X c #000000\",\n"
              "\t\t\". c #ffffff\",\n"
              "\t\t\"  c None\",\n"
              "\t\t/* pixels */\n"
              "\t\t\"  XX..  XX..  XX..  XX..  XX..  \",\n"
              "\t\t\"X..  XX..  XX..  XX..  XX..  X  \",\n"
              "\t\t\"0,0\"\n"
              "\t};\n");
}

TEST_F(XPMFromImageTest, ThirtyTwoWideImageGetsNoPadding) {
    // 32 is already a multiple of 8, so the row must be closed right after its 32 characters and
    // be followed by the hot spot line.
    writePng("wide.png", 32, 1, std::vector<std::uint32_t>(32, 0x000000FF));
    ASSERT_EQ(XPMFromImage("wide.png", "wide.xpm"), 0);
    const std::string text = readFile("wide.xpm");
    EXPECT_NE(text.find("const char *wide[] =\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t\" 32 1 3 1 \",\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t\"" + std::string(32, 'X') + "\",\n\t\t\"0,0\"\n\t};\n"),
              std::string::npos);
}

// The pixels' alpha bytes, left out of the file, would make every pixel transparent.
TEST_F(XPMFromImageTest, ImageWithoutAlphaChannelIsOpaque) {
    std::vector<std::uint32_t> pixels(4, 0x00000000);
    // resize keeps the four black pixels and appends four white ones, which gives the row
    // "XXXX....".
    pixels.resize(8, 0xFFFFFF00);
    writePng("plain.png", 8, 1, pixels, false);
    ASSERT_EQ(XPMFromImage("plain.png", "plain.xpm"), 0);
    EXPECT_NE(readFile("plain.xpm").find("\t\t\"XXXX....\",\n"), std::string::npos);
}

// A picture of a kind the platform's PictureReader does not read is no cursor either.
TEST_F(XPMFromImageTest, OnlyWhatThePictureReaderReads) {
    SurfacePtr rgb(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 1, 24, 0xFF, 0xFF00, 0xFF0000, 0), SDL_FreeSurface);
    ASSERT_EQ(SDL_SaveBMP(rgb.get(), "plain.bmp"), 0);
    EXPECT_EQ(XPMFromImage("plain.bmp", "plain-bmp.xpm"), -1);
    // access returns 0 for a file that exists, so a nonzero result proves that the refused picture
    // left no output behind.
    EXPECT_NE(access("plain-bmp.xpm", F_OK), 0);
}

TEST_F(XPMFromImageTest, FailsWhenTheImageOrTheOutputIsUnusable) {
    writeSolidPng("ok.png", 8, 8, RED);
    EXPECT_EQ(XPMFromImage("missing.png", "missing.xpm"), -1);
    EXPECT_NE(access("missing.xpm", F_OK), 0);
    EXPECT_EQ(XPMFromImage("ok.png", "no-such-folder/ok.xpm"), -1);
    EXPECT_EQ(XPMFromImage(nullptr, "x.xpm"), -1);
    EXPECT_EQ(XPMFromImage("ok.png", nullptr), -1);
}

// ---------------------------------------------------------------- cursorFromXPM

// Every line and the array itself on the heap at their exact sizes, so that the sanitizer
// build catches any read past a line's end or past the array's last entry.
class XpmLines {
public:
    // A missing optional becomes a null pointer, which lets a test put a null entry at any place
    // in the array.
    explicit XpmLines(const std::vector<std::optional<std::string>>& lines)
        : m_pointers(new const char*[lines.size()]) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) {
                m_pointers[i] = nullptr;
                continue;
            }
            // The extra byte holds the closing zero. Growing the vector moves the owning pointers
            // but not the character blocks, so the addresses already stored in m_pointers stay
            // valid.
            m_storage.emplace_back(new char[lines[i]->size() + 1]);
            std::memcpy(m_storage.back().get(), lines[i]->c_str(), lines[i]->size() + 1);
            m_pointers[i] = m_storage.back().get();
        }
    }
    // The pointers are valid only as long as this object lives.
    const char** get() { return m_pointers.get(); }

private:
    std::vector<std::unique_ptr<char[]>> m_storage;
    std::unique_ptr<const char*[]> m_pointers;
};

using CursorPtr = std::unique_ptr<SDL_Cursor, decltype(&SDL_FreeCursor)>;

// The lines are freed when this returns, so the cursor the tests inspect must hold its own
// bitmaps. A null result is passed on as an empty pointer, for which SDL_FreeCursor is not called.
CursorPtr cursorFrom(const std::vector<std::optional<std::string>>& lines) {
    XpmLines xpm(lines);
    return CursorPtr(cursorFromXPM(xpm.get()), SDL_FreeCursor);
}

// The quoted contents of the lines of an XPM file, in order.
std::vector<std::optional<std::string>> quotedLines(const std::string& text) {
    std::vector<std::optional<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Takes everything between the first and last quote, so spaces inside a row survive. Lines
        // without quotes, such as braces and comments, are dropped.
        const size_t first = line.find('"'), last = line.rfind('"');
        if (first != std::string::npos && last > first)
            lines.emplace_back(line.substr(first + 1, last - first - 1));
    }
    return lines;
}

TEST_F(XPMFromImageTest, RoundTripThroughCursorFromXPM) {
    writePng("pointer.png", 30, 2, cyclePixels(30, 2));
    ASSERT_EQ(XPMFromImage("pointer.png", "pointer.xpm"), 0);
    const auto lines = quotedLines(readFile("pointer.xpm"));
    // One size line, three colours, two pixel rows and the hot spot: seven quoted lines.
    ASSERT_EQ(lines.size(), 1u + 3u + 2u + 1u);

    CursorPtr cursor = cursorFrom(lines);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->area.w, 32);
    EXPECT_EQ(cursor->area.h, 2);
    EXPECT_EQ(cursor->hot_x, 0);
    EXPECT_EQ(cursor->hot_y, 0);
    // Row 0 starts and ends (with the padding) "  XX..  ": black bits in data, black and
    // white ones in mask.
    EXPECT_EQ(cursor->data[0], 0x30);
    // The leftmost pixel is the highest bit. "  XX..  " gives 0011 0000 in data for the two black
    // pixels and 0011 1100 in mask, where white counts too.
    EXPECT_EQ(cursor->mask[0], 0x3C);
    EXPECT_EQ(cursor->data[3], 0x30);
    EXPECT_EQ(cursor->mask[3], 0x3C);
    // Row 1 starts "X..  XX.".
    EXPECT_EQ(cursor->data[4], 0x86);
    // A row of 32 pixels takes four bytes, so row 1 starts at index 4. "X..  XX." is 1000 0110 in
    // data and 1110 0111 in mask.
    EXPECT_EQ(cursor->mask[4], 0xE7);
}

std::vector<std::optional<std::string>> validCursor() {
    return {"16 2 3 1", "X c #000000", ". c #ffffff", "  c None",
            "X......X        ", "       .XXXXXXXX", "3,1"};
}

TEST(CursorFromXPM, ArrayEndingOnTheHotSpotLine) {
    openWindow();
    CursorPtr cursor = cursorFrom(validCursor());
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->area.w, 16);
    EXPECT_EQ(cursor->area.h, 2);
    EXPECT_EQ(cursor->hot_x, 3);
    EXPECT_EQ(cursor->hot_y, 1);
    // Row 0 has black at both ends of its first byte, 1000 0001, and nothing in the second. Row 1
    // is black only in its second byte.
    EXPECT_EQ((std::array<int, 4>{cursor->data[0], cursor->data[1], cursor->data[2],
                                  cursor->data[3]}),
              (std::array<int, 4>{0x81, 0x00, 0x00, 0xFF}));
    // White pixels are set in mask but not in data: the six dots of row 0 fill its first byte to
    // 0xFF, and the single dot of row 1 gives 0x01.
    EXPECT_EQ((std::array<int, 4>{cursor->mask[0], cursor->mask[1], cursor->mask[2],
                                  cursor->mask[3]}),
              (std::array<int, 4>{0xFF, 0x00, 0x01, 0xFF}));
}

TEST(CursorFromXPM, MalformedInputGivesNoCursor) {
    openWindow();
    EXPECT_EQ(cursorFromXPM(nullptr), nullptr);
    // Each case spoils one line of an otherwise valid cursor, so a refusal can be traced to that
    // line. For the 16 x 2 cursor the hot spot may range over 0 to 15 and 0 to 1, which makes
    // "16,0" and "0,2" the first values outside.
    struct Case {
        const char* what;
        size_t line;  // which line of the valid cursor is replaced
        std::optional<std::string> text;
        bool endsThere;  // the array ends right after the replaced line
    } cases[] = {
        {"null size line", 0, std::nullopt, true},
        {"size line of words", 0, "sixteen two", false},
        {"size line without height", 0, "16", false},
        {"width not a multiple of 8", 0, "12 2 3 1", false},
        {"zero width", 0, "0 2 3 1", false},
        {"negative height", 0, "16 -2 3 1", false},
        {"absurd width", 0, "1048576 2 3 1", false},
        {"width past int", 0, "99999999999999999999 2 3 1", false},
        {"height larger than the rows", 0, "16 3 3 1", false},
        {"missing colour line", 2, std::nullopt, true},
        {"short row", 4, "X......X", false},
        {"long row", 5, "       .XXXXXXXXX", false},
        {"empty row", 5, "", false},
        {"missing row", 5, std::nullopt, true},
        {"missing hot spot line", 6, std::nullopt, true},
        {"hot spot of words", 6, "x,y", false},
        {"hot spot without y", 6, "3", false},
        {"hot spot without comma", 6, "3 1", false},
        {"hot spot with trailing text", 6, "3,1 and more", false},
        {"hot spot right of the cursor", 6, "16,0", false},
        {"hot spot below the cursor", 6, "0,2", false},
        {"negative hot spot", 6, "-1,0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that no change carries over into the next.
        auto lines = validCursor();
        lines[c.line] = c.text;
        // Cuts the array right after the null entry. XpmLines allocates exactly that many
        // pointers, so reading on past the null leaves the allocation.
        if (c.endsThere) lines.resize(c.line + 1);
        EXPECT_FALSE(cursorFrom(lines));
    }
}

}
