#ifndef TESTSUPPORT_TESTWINDOW_H
#define TESTSUPPORT_TESTWINDOW_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <GL/gl.h>

// The tests that draw use the same window and frame set-up as the game: a real
// 1024 x 768 SDL OpenGL window (under Xvfb in the test pass) with the game's projection.
namespace testsupport {

// Opens the window once per process (later calls do nothing).
void openWindow();

// How far channel `channel` (0 red, 1 green, 2 blue) of a pixel read back may lie from the
// colour meant, on the 0..255 scale: `tolerance` where the window's colour buffer keeps 8 bits
// or more of it (GL_RED_BITS and the others, read once); on a shallower screen one step of that
// channel more (about 8 at 5 bits), since its value is truncated to a step, or dithered up one.
int channelTolerance(int channel, int tolerance);

// Starts a frame exactly as the main loop does: clear, 0..1024 x 0..768 projection,
// alpha blending, identity model-view.
void beginFrame();

// Both read what the frame drew from the buffer it draws into: the back buffer on classic
// SDL, the framebuffer object sdl12-compat draws into (where naming GL_BACK is an error).

// The colour that reached the back buffer at a point in drawing coordinates (y up).
std::array<std::uint8_t, 4> readPixel(int x, int y);

// Covers the whole window in one opaque colour, in drawing coordinates; leaves the colour white.
void fillScreen(double red, double green, double blue);

// The whole back buffer, RGBA rows from the bottom.
std::vector<std::uint8_t> readScreen();

// How many pixels two such screens differ in.
std::size_t differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Writes a PNG (RGBA rows from the top) into a fresh temporary folder and returns its path;
// without `alpha`, an RGB PNG with no alpha channel, the pixels' alpha left out.
std::string writePng(const std::string& name, int width, int height, const std::vector<std::uint32_t>& rgbaPixels,
                     bool alpha = true);

// A solid-colour PNG of the given size (colour as 0xRRGGBBAA).
std::string writeSolidPng(const std::string& name, int width, int height, std::uint32_t rgba);

// A fresh empty folder under the system's temporary directory, removed at process exit.
std::string tempDir();

}

#endif
