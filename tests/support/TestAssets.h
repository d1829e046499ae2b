#ifndef TESTSUPPORT_TESTASSETS_H
#define TESTSUPPORT_TESTASSETS_H

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class Game;

// A Game built on tiny test images: every picture the game loads is its own solid colour,
// so a pixel read back tells which picture reached the screen, and the digit strip has one
// colour per digit, so a pixel in a digit's place tells the digit.
namespace testsupport {

// An image as RGBA pixels (0xRRGGBBAA), rows from the top.
struct TestImage {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

TestImage solidImage(std::uint32_t rgba, int width = 4, int height = 4);

// The colour of a picture of the test folder, by its file name under Assets/img.
std::uint32_t assetColour(const std::string& file);

// The colour of a digit in the test digit strip (320 x 64, one 32-px column per digit).
std::uint32_t digitColour(int digit);

// Writes a fresh Assets/img folder of the test images (a file named in `overrides` gets that
// image instead) under the test's temporary folder and makes it the working directory, so
// the next Game, tower, grunt or turret built loads from it.
std::string useTestAssets(const std::map<std::string, TestImage>& overrides = {});

// Opens the test window, writes the test images and builds a 1024 x 768 Game on them.
std::unique_ptr<Game> makeTestGame(const std::map<std::string, TestImage>& overrides = {});

// The whole back buffer, read once, with pixels addressed in drawing coordinates (y up).
class Frame {
public:
    Frame();
    std::array<std::uint8_t, 4> at(int x, int y) const;

private:
    std::vector<std::uint8_t> m_rgba;
};

// The digit whose strip colour the pixel shows, or -1 when it shows none of them.
int digitShown(const std::array<std::uint8_t, 4>& pixel);

// The colour of `src` blended with alpha `a` over `dst` (source alpha, one minus source alpha).
std::uint32_t blend(std::uint32_t src, double a, std::uint32_t dst);

// Red, green and blue of a pixel each within `tolerance` of a 0xRRGGBBAA colour, widened on
// a screen of fewer than 8 bits a channel (channelTolerance).
testing::AssertionResult colourNear(const std::array<std::uint8_t, 4>& pixel, std::uint32_t rgba,
                                    int tolerance = 3);

// One vertex as GL feedback mode reports it (GL_3D_COLOR_TEXTURE): window position,
// colour, texture coordinates.
struct FeedbackVertex {
    std::array<float, 3> pos;
    std::array<float, 4> colour;
    std::array<float, 4> tex;
};

// What a drawing call sent to OpenGL, recorded in feedback mode: every polygon (Mesa hands
// quads over as two triangles each) and whether every value reported was finite.
struct Feedback {
    std::vector<std::vector<FeedbackVertex>> polygons;
    bool allFinite = true;
};

Feedback recordFeedback(const std::function<void()>& draw);

}

#endif
