/*
 * Builds the picture folder a test Game loads from, then turns what was drawn back into colours,
 * digits or vertices. A fixed table pairs file names with colours; useTestAssets writes them out
 * through writePng, enters the new folder and, when a window is open, reloads the shared textures
 * from it. A test then draws and either reads pixels through Frame, judged by colourNear against
 * assetColour or blend, or captures geometry with recordFeedback. The folder counter and the
 * working directory belong to the whole process, so the latest useTestAssets call decides where
 * relative picture paths lead.
 */
#include "support/TestAssets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include "Game/Game.h"
#include "sdlglutils.h"
#include "support/TestWindow.h"

namespace testsupport {

namespace {

// Every picture loaded by the game, the tower, the grunts, the beams, the turrets and the
// pause button, with a colour of its own.
const std::map<std::string, std::uint32_t>& colours() {
    // The digit strip has no entry because it has no single colour, so assetColour throws for
    // Numbers_320x64.png. Every colour here is opaque, so a picture's own alpha lets nothing
    // beneath it show through.
    static const std::map<std::string, std::uint32_t> table{
        {"TurretIcon_64.png", 0xC8B4A0FF},
        {"tileSet_v2_32x32.png", 0x149C3CFF},
        {"WeaponPanel_128x256.png", 0x6E6E78FF},
        {"BottleGauge_128x1024.png", 0x505A28FF},
        {"BottleContent_128x1024.png", 0xFFFFFFFF},
        {"MoneyPanel_512x256.png", 0x283C50FF},
        {"DollarSign_64.png", 0x00FF82FF},
        {"EndRoundPanel_1024.png", 0x2858C8FF},
        {"BlueCircle_512.png", 0x0A14F0FF},
        {"RedCircle_512.png", 0xF0140AFF},
        {"SkinCircle_512.png", 0xB4B4B4FF},
        {"TitleScreen.jpg", 0xC81E1EFF},
        {"PressRToRestart_1024x256.png", 0xE6E628FF},
        {"WavePanel_512x256.png", 0x783C1EFF},
        {"QuoltTower_water_128.PNG", 0x3CA0DCFF},
        {"QuoltTower_back_128.PNG", 0x5A285AFF},
        {"QuoltTower_front_128.PNG", 0xDCA03CFF},
        {"QuoltDefense_grunts.PNG", 0x8C5014FF},
        {"QuoltDefense_explosions_64.png", 0xFF8C00FF},
        {"QuoltDefence_projectile.PNG", 0x00C8C8FF},
        {"WaterTurret_64x64.PNG", 0x9696E6FF},
        {"PauseButton_64.png", 0x646400FF},
    };
    return table;
}

// Ten colours far apart from each other, so blending at a digit's edge never passes for
// another digit.
const std::array<std::uint32_t, 10> digitColours{
    0xE6194BFF, 0x3CB44BFF, 0xFFE119FF, 0x0082C8FF, 0xF58230FF,
    0x911EB4FF, 0x46F0F0FF, 0xF032E6FF, 0xD2F53CFF, 0xFABED4FF,
};

// Columns are 32 px wide, so x / 32 is the digit: x = 70 falls in column 2 and takes
// digitColours[2].
TestImage digitStrip() {
    TestImage strip{320, 64, std::vector<std::uint32_t>(320 * 64)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 320; ++x) strip.pixels[static_cast<std::size_t>(y * 320 + x)] = digitColours[static_cast<std::size_t>(x / 32)];
    return strip;
}

// Byte i counted from the top: 0 red, 1 green, 2 blue, 3 alpha. For 0x149C3CFF, i = 1 shifts right
// by 16 and gives 0x9C, or 156.
int channel(std::uint32_t rgba, int i) { return static_cast<int>((rgba >> (24 - 8 * i)) & 0xFFu); }

}

TestImage solidImage(std::uint32_t rgba, int width, int height) {
    return TestImage{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgba)};
}

// Knows only the table: a file replaced through overrides still reports its table colour here, and
// an override under a new name throws.
std::uint32_t assetColour(const std::string& file) {
    auto it = colours().find(file);
    if (it == colours().end()) throw std::invalid_argument("no test image " + file);
    return it->second;
}

std::uint32_t digitColour(int digit) { return digitColours.at(static_cast<std::size_t>(digit)); }

std::string useTestAssets(const std::map<std::string, TestImage>& overrides) {
    static int folders = 0;
    const std::string folder = "assets-" + std::to_string(++folders);
    const std::string root = tempDir() + "/" + folder;
    std::filesystem::create_directories(root + "/Assets/img");

    std::map<std::string, TestImage> images;
    // Overrides go in last so that they replace both the solid images and the digit strip; a name
    // not yet in the map is added as an extra file.
    for (const auto& [file, rgba] : colours()) images.emplace(file, solidImage(rgba));
    images.insert_or_assign("Numbers_320x64.png", digitStrip());
    for (const auto& [file, image] : overrides) images.insert_or_assign(file, image);
    // writePng puts tempDir() in front of the name, so it gets a path relative to that and not
    // root. It creates no folders, which is why Assets/img is made beforehand.
    for (const auto& [file, image] : images)
        writePng(folder + "/Assets/img/" + file, image.width, image.height, image.pixels);

    if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
    // The textures the entities share keep the picture an earlier test of the program read
    // under the same name (the game's own, or another test's): each is read again from here.
    if (SDL_GetVideoSurface()) {
        // Deleting a texture needs a current GL context, hence the test for a window. The loop has
        // to follow chdir, since the paths are relative to the new folder.
        for (const auto& entry : images) {
            const std::string file = "Assets/img/" + entry.first;
            GLuint stale = sharedTexture(file.c_str());
            glDeleteTextures(1, &stale);
            sharedTexture(file.c_str());
        }
    }
    return root;
}

// The order matters: the window comes first so that useTestAssets finds it and refreshes the
// shared textures, and the Game is built last, once the working directory holds the test images.
std::unique_ptr<Game> makeTestGame(const std::map<std::string, TestImage>& overrides) {
    openWindow();
    useTestAssets(overrides);
    return std::make_unique<Game>(1024.0, 768.0);
}

Frame::Frame() : m_rgba(readScreen()) {}

// glReadPixels delivers the bottom row first, so y up needs no flip: (10, 2) starts at byte (2 *
// 1024 + 10) * 4 = 8232. The caller keeps x within 0..1023 and y within 0..767; neither is
// checked.
std::array<std::uint8_t, 4> Frame::at(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>((y * 1024 + x) * 4);
    return {m_rgba[i], m_rgba[i + 1], m_rgba[i + 2], m_rgba[i + 3]};
}

int digitShown(const std::array<std::uint8_t, 4>& pixel) {
    for (int d = 0; d < 10; ++d)
        if (colourNear(pixel, digitColours[static_cast<std::size_t>(d)], 12)) return d;
    return -1;
}

// Rounds each channel to the nearest value and makes the result opaque, ignoring the alpha bytes
// of both inputs. 0xFF0000FF at 0.25 over 0x0000FFFF gives red 63.75 and blue 191.25, so
// 0x4000BFFF.
std::uint32_t blend(std::uint32_t src, double a, std::uint32_t dst) {
    std::uint32_t out = 0xFF;
    for (int i = 0; i < 3; ++i) {
        const double v = channel(src, i) * a + channel(dst, i) * (1.0 - a);
        out |= static_cast<std::uint32_t>(std::lround(v)) << (24 - 8 * i);
    }
    return out;
}

// Alpha is not compared. The first channel too far off ends the check, and the message shows the
// whole pixel beside the wanted colour as RRGGBB.
testing::AssertionResult colourNear(const std::array<std::uint8_t, 4>& pixel, std::uint32_t rgba,
                                    int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[static_cast<std::size_t>(i)] - channel(rgba, i)) > channelTolerance(i, tolerance)) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d, %d) is not near %06X",
                          pixel[0], pixel[1], pixel[2], static_cast<unsigned>(rgba >> 8));
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}

// In feedback mode OpenGL writes vertices to the buffer and leaves the screen untouched. The
// buffer has to be handed over before the mode is entered, and switching back to GL_RENDER returns
// the number of floats written, or a negative number if they did not fit.
Feedback recordFeedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    if (count < 0) throw std::runtime_error("feedback buffer overflow");

    Feedback out;
    const auto n = static_cast<std::size_t>(count);
    // Takes the 11 floats of one vertex (3 position, 4 colour, 4 texture) and moves the caller's
    // index past them.
    auto vertex = [&](std::size_t& i) {
        FeedbackVertex v{};
        for (float& f : v.pos) f = buffer[i++];
        for (float& f : v.colour) f = buffer[i++];
        for (float& f : v.tex) f = buffer[i++];
        return v;
    };
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(buffer[i])) out.allFinite = false;
    // Each record is a token followed by its values, and i must land exactly on the next token. A
    // triangle takes 35 floats: the token, the corner count 3 and 3 * 11 values.
    for (std::size_t i = 0; i < n;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const auto corners = static_cast<std::size_t>(buffer[i++]);
            std::vector<FeedbackVertex> polygon;
            for (std::size_t k = 0; k < corners; ++k) polygon.push_back(vertex(i));
            out.polygons.push_back(polygon);
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            // Read only to step over the record; points, bitmaps, pixel copies and lines are not
            // kept.
            vertex(i);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            vertex(i);
            vertex(i);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
        } else {
            // The length of an unknown record cannot be told, so there is no way to find the next
            // token.
            throw std::runtime_error("unknown feedback token");
        }
    }
    return out;
}

}
