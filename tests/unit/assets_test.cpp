// The generated art and sound, loaded the way the game loads them, and checked against the
// layouts its drawing code relies on (frame grids, margins, calibrations, seams).

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <lame/lame.h>
#include <unistd.h>

#include "Game/Game.h"
#include "support/GameProbe.h"
#include "sdlglutils.h"
#include "support/TestSound.h"
#include "support/TestWindow.h"

namespace {

// The build tree holding Assets/: from the environment, else the tree this test was built in.
std::string assetsRoot() {
    const char* dir = std::getenv("QUOLT_ASSETS_DIR");
    return dir && *dir ? dir : QUOLT_BUILD_DIR;
}

std::string assetPath(const std::string& relative) { return assetsRoot() + "/Assets/" + relative; }

struct Rgba {
    int r, g, b, a;
};

// An image decoded with SDL_image and converted to the byte order the textures use.
class Picture {
public:
    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(assetPath("img/" + file).c_str());
        if (!loaded) return;
        SDL_PixelFormat format = *loaded->format;
        format.BitsPerPixel = 32;
        format.BytesPerPixel = 4;
        format.Rmask = 0x000000FF;
        format.Gmask = 0x0000FF00;
        format.Bmask = 0x00FF0000;
        format.Amask = 0xFF000000;
        format.Rshift = 0;
        format.Gshift = 8;
        format.Bshift = 16;
        format.Ashift = 24;
        format.Rloss = format.Gloss = format.Bloss = format.Aloss = 0;
        m_surface.reset(SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE));
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return m_surface != nullptr; }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }
    // (x, y) from the top-left corner of the file.
    Rgba at(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        const std::uint8_t* p = row + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    int alpha(int x, int y) const { return at(x, y).a; }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> m_surface;
};

// Largest alpha inside a rectangle (x0..x1, y0..y1 exclusive, from the top).
int maxAlpha(const Picture& p, int x0, int y0, int x1, int y1) {
    int m = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) m = std::max(m, p.alpha(x, y));
    return m;
}

double coverage(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += p.alpha(x, y) / 255.0;
    return sum / ((x1 - x0) * (y1 - y0));
}

double luminance(const Rgba& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

double meanLuminance(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += luminance(p.at(x, y));
    return sum / ((x1 - x0) * (y1 - y0));
}

struct ImageFile {
    const char* name;
    int width, height;
};

const ImageFile kImages[] = {
    {"QuoltDefense_grunts.PNG", 256, 256},     {"QuoltDefense_explosions_64.png", 512, 128},
    {"QuoltDefence_projectile.PNG", 32, 32},   {"QuoltTower_back_128.PNG", 128, 128},
    {"QuoltTower_water_128.PNG", 128, 128},    {"QuoltTower_front_128.PNG", 128, 128},
    {"WaterTurret_64x64.PNG", 64, 64},         {"TurretIcon_64.png", 64, 64},
    {"tileSet_v2_32x32.png", 96, 192},         {"WeaponPanel_128x256.png", 128, 256},
    {"BottleGauge_128x1024.png", 128, 1024},   {"BottleContent_128x1024.png", 128, 1024},
    {"MoneyPanel_512x256.png", 512, 256},      {"Numbers_320x64.png", 320, 64},
    {"DollarSign_64.png", 64, 64},             {"EndRoundPanel_1024.png", 1024, 1024},
    {"BlueCircle_512.png", 512, 512},          {"RedCircle_512.png", 512, 512},
    {"SkinCircle_512.png", 512, 512},          {"WavePanel_512x256.png", 512, 256},
    {"PressRToRestart_1024x256.png", 1024, 256}, {"TitleScreen.jpg", 1024, 768},
    {"PauseButton_64.png", 64, 64},
};

TEST(Assets, EveryImageHasItsSizeAndLoadsAsATexture) {
    testsupport::openWindow();
    for (const ImageFile& f : kImages) {
        SCOPED_TRACE(f.name);
        const Picture p(f.name);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.width(), f.width);
        EXPECT_EQ(p.height(), f.height);
        const GLuint name = loadTexture(assetPath(std::string("img/") + f.name).c_str(), true);
        ASSERT_NE(name, 0u);
        // Mipmap building rounds odd sizes to powers of two; the texture is never empty.
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// Sprites drawn over the map must not carry a background: their corners are see-through. The
// digits are the exception: they carry their own backdrop, checked below.
TEST(Assets, SpritesAndPanelsHaveTransparentCorners) {
    for (const ImageFile& f : kImages) {
        const std::string name = f.name;
        if (name == "TitleScreen.jpg" || name == "tileSet_v2_32x32.png" || name == "EndRoundPanel_1024.png" ||
            name == "Numbers_320x64.png")
            continue;
        SCOPED_TRACE(name);
        const Picture p(name);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.alpha(0, 0), 0);
        EXPECT_EQ(p.alpha(p.width() - 1, 0), 0);
        EXPECT_EQ(p.alpha(0, p.height() - 1), 0);
        EXPECT_EQ(p.alpha(p.width() - 1, p.height() - 1), 0);
    }
}

TEST(Assets, GruntFramesStayInsideTheirCellsAndWaddle) {
    const Picture p("QuoltDefense_grunts.PNG");
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width() % 4, 0);
    ASSERT_EQ(p.height() % 4, 0);
    const int cw = p.width() / 4, ch = p.height() / 4;
    // The game insets its texture coordinates by up to 0.01 of the sheet; keep a wider margin
    // (at least 2 % of the cell) empty so no frame ever shows a piece of its neighbour.
    const int margin = std::max(static_cast<int>(std::ceil(0.01 * p.height())) + 1, static_cast<int>(std::ceil(0.02 * cw)));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE("facing " + std::to_string(row) + " frame " + std::to_string(col));
            const int x0 = col * cw, y0 = row * ch;
            EXPECT_EQ(maxAlpha(p, x0, y0, x0 + cw, y0 + margin), 0);
            EXPECT_EQ(maxAlpha(p, x0, y0 + ch - margin, x0 + cw, y0 + ch), 0);
            EXPECT_EQ(maxAlpha(p, x0, y0, x0 + margin, y0 + ch), 0);
            EXPECT_EQ(maxAlpha(p, x0 + cw - margin, y0, x0 + cw, y0 + ch), 0);
            EXPECT_GT(coverage(p, x0, y0, x0 + cw, y0 + ch), 0.2) << "a grunt must fill its frame";
        }
    }
    // Each facing animates (frames differ) and the left facing mirrors the right one.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int next = (col + 1) % 4;
            int differing = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    differing += std::abs(p.alpha(col * cw + x, row * ch + y) - p.alpha(next * cw + x, row * ch + y)) > 64;
            EXPECT_GT(differing, cw) << "facing " << row << ": frames " << col << " and " << next << " look the same";
        }
    }
    int mirrorMismatch = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            mirrorMismatch += std::abs(p.alpha(x, y) - p.alpha(cw - 1 - x, 2 * ch + y)) > 8;
    EXPECT_LT(mirrorMismatch, cw);
}

// What the game shows of a grunt frame: the 32 × 32 quad with its inset texture coordinates,
// mipmapped. Nothing of the neighbouring frames may reach the quad's border pixels.
TEST(Assets, DrawnGruntFramesShowNoNeighbourAtTheirBorder) {
    testsupport::openWindow();
    const GLuint sheet = loadTexture(assetPath("img/QuoltDefense_grunts.PNG").c_str(), true);
    ASSERT_NE(sheet, 0u);
    testsupport::beginFrame();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sheet);
    for (int direction = 0; direction < 4; ++direction) {
        for (int frame = 0; frame < 4; ++frame) {
            const double x = 100 + frame * 64, y = 100 + direction * 64;
            const double cx = frame / 4.0, cy = 1.0 - direction / 4.0;
            glBegin(GL_QUADS);
            glTexCoord2d(cx + 0.001, cy - 0.25 + 0.01);
            glVertex2d(x, y);
            glTexCoord2d(cx + 0.25 - 0.001, cy - 0.25 + 0.01);
            glVertex2d(x + 32, y);
            glTexCoord2d(cx + 0.25 - 0.001, cy - 0.003);
            glVertex2d(x + 32, y + 32);
            glTexCoord2d(cx + 0.001, cy - 0.003);
            glVertex2d(x, y + 32);
            glEnd();
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    for (int direction = 0; direction < 4; ++direction) {
        for (int frame = 0; frame < 4; ++frame) {
            const int x = 100 + frame * 64, y = 100 + direction * 64;
            SCOPED_TRACE("facing " + std::to_string(direction) + " frame " + std::to_string(frame));
            int lit = 0;
            for (int i = 0; i < 32; ++i) {
                for (const auto& px : {testsupport::readPixel(x + i, y), testsupport::readPixel(x + i, y + 31),
                                       testsupport::readPixel(x, y + i), testsupport::readPixel(x + 31, y + i)})
                    lit += (px[0] + px[1] + px[2]) > 24;
            }
            EXPECT_EQ(lit, 0);
            const auto centre = testsupport::readPixel(x + 16, y + 16);
            EXPECT_GT(centre[0] + centre[1] + centre[2], 60) << "the grunt itself shows";
        }
    }
}

TEST(Assets, ExplosionSheetHoldsEightFramesOfBurstAndSplashThatFade) {
    const Picture p("QuoltDefense_explosions_64.png");
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width() % 8, 0);
    ASSERT_EQ(p.height() % 2, 0);
    const int fw = p.width() / 8, fh = p.height() / 2;
    for (int row = 0; row < 2; ++row) {
        std::vector<double> cover;
        for (int f = 0; f < 8; ++f) {
            SCOPED_TRACE("row " + std::to_string(row) + " frame " + std::to_string(f));
            const int x0 = f * fw, y0 = row * fh;
            // The quads use whole frames: an empty gutter keeps mipmaps from mixing frames.
            EXPECT_EQ(maxAlpha(p, x0, y0, x0 + fw, y0 + 1), 0);
            EXPECT_EQ(maxAlpha(p, x0, y0 + fh - 1, x0 + fw, y0 + fh), 0);
            EXPECT_EQ(maxAlpha(p, x0, y0, x0 + 1, y0 + fh), 0);
            EXPECT_EQ(maxAlpha(p, x0 + fw - 1, y0, x0 + fw, y0 + fh), 0);
            cover.push_back(coverage(p, x0, y0, x0 + fw, y0 + fh));
            EXPECT_GT(cover.back(), 0.005);
        }
        EXPECT_LT(cover[7], cover[3] * 0.5) << "the animation fades out";
    }
    // The burst is sludge (purple), the splash water (blue).
    double burstR = 0, burstB = 0, splashR = 0, splashB = 0;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgba top = p.at(x, y), bottom = p.at(x, y + fh);
            burstR += top.r * top.a;
            burstB += top.b * top.a;
            splashR += bottom.r * bottom.a;
            splashB += bottom.b * bottom.a;
        }
    EXPECT_GT(splashB, splashR * 1.5);
    EXPECT_GT(burstR, splashR);
}

// The drop reads at 9.6 px only if the light and the dark of it are far apart: a pale core
// inside a dark rim. In the file: the drop's outermost opaque pixels (those next to a clear
// one) are dark, the ones farthest inside are light, and the body between is water blue.
TEST(Assets, ProjectileIsADropFlyingRightWithAPaleCoreInADarkRim) {
    const Picture p("QuoltDefence_projectile.PNG");
    ASSERT_TRUE(p.ok());
    const int w = p.width(), h = p.height();
    EXPECT_GT(coverage(p, w / 2, 0, w, h), coverage(p, 0, 0, w / 2, h)) << "round head on the right";
    EXPECT_GT(coverage(p, 0, 0, w, h), 0.5) << "fills most of its square";
    // Distance of each opaque pixel to the nearest clear one (chessboard metric, by growing).
    std::vector<int> depth(static_cast<std::size_t>(w * h), 0);
    auto at = [&](int x, int y) -> int& { return depth[static_cast<std::size_t>(y * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(x, y) = p.alpha(x, y) > 200 ? 1000 : 0;
    for (int pass = 0; pass < 16; ++pass)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        const int around = nx < 0 || ny < 0 || nx >= w || ny >= h ? 0 : at(nx, ny);
                        at(x, y) = std::min(at(x, y), around + 1);
                    }
    int deepest = 0;
    for (int v : depth) deepest = std::max(deepest, v);
    double rim = 0, core = 0, body = 0;
    int rimCount = 0, coreCount = 0, blueCount = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = p.at(x, y);
            if (at(x, y) == 1) {
                rim += luminance(c);
                ++rimCount;
            } else if (at(x, y) == deepest) {
                core += luminance(c);
                ++coreCount;
            } else if (at(x, y) > 2) {
                body += c.b - c.r;
                ++blueCount;
            }
        }
    ASSERT_GT(rimCount, 0);
    ASSERT_GT(coreCount, 0);
    ASSERT_GT(blueCount, 0);
    EXPECT_LT(rim / rimCount, 70) << "a dark rim";
    EXPECT_GT(core / coreCount, 200) << "a pale core";
    EXPECT_GT(body / blueCount, 60) << "water blue between them";
}

// The pictures that must catch the eye over the map, drawn as the game draws them (size,
// texture coordinates, mipmapped), over each ground and, for the pause, over any scene:
// each keeps both a light part and a dark part big enough to see, whatever lies behind.
struct Backdrop {
    const char* name;
    double r, g, b;
};

struct StandOut {
    const char* file;
    double s0, t0, s1, t1;  // the part of the picture the game shows
    double size;            // the quad's side on screen
    int light, dark;        // how many pixels at least must be light (above 200) and dark (below 70)
    std::vector<Backdrop> backdrops;
};

TEST(Assets, DrawnDropSplashAndPauseStandOutOverWhatLiesBehind) {
    const Backdrop grass{"grass", 0x6f / 255.0, 0xbf / 255.0, 0x4a / 255.0};
    const Backdrop earth{"earth", 0xd9 / 255.0, 0xb2 / 255.0, 0x6f / 255.0};
    const std::vector<Backdrop> anyScene{
        grass, earth, {"black", 0, 0, 0}, {"white", 1, 1, 1}, {"sludge", 0.48, 0.36, 0.62}, {"water", 0.25, 0.72, 1}};
    const StandOut cases[] = {
        {"QuoltDefence_projectile.PNG", 0, 0, 1, 1, 9.6, 4, 10, {grass, earth}},
        // The splash's first frame is held 0.3 s, the seven after it pass in 0.14 s.
        {"QuoltDefense_explosions_64.png", 0, 0, 0.125, 0.5, 38.4, 40, 60, {grass, earth}},
        {"PauseButton_64.png", 0, 0, 1, 1, 64, 400, 800, anyScene},
    };
    testsupport::openWindow();
    for (const StandOut& c : cases) {
        const GLuint texture = loadTexture(assetPath(std::string("img/") + c.file).c_str(), true);
        ASSERT_NE(texture, 0u) << c.file;
        for (const Backdrop& behind : c.backdrops) {
            SCOPED_TRACE(std::string(c.file) + " over " + behind.name);
            testsupport::beginFrame();
            testsupport::fillScreen(behind.r, behind.g, behind.b);
            // Beams fly anywhere: off the pixel grid.
            const double x = 300.37, y = 200.61;
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            drawTexturedQuad(x, y, x + c.size, y + c.size, c.s0, c.t0, c.s1, c.t1);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
            int light = 0, dark = 0;
            for (int py = static_cast<int>(y); py <= static_cast<int>(y + c.size); ++py)
                for (int px = static_cast<int>(x); px <= static_cast<int>(x + c.size); ++px) {
                    const auto v = testsupport::readPixel(px, py);
                    const double l = luminance({v[0], v[1], v[2], v[3]});
                    light += l > 200;
                    dark += l < 70;
                }
            std::printf("%s over %s: %d light, %d dark\n", c.file, behind.name, light, dark);
            EXPECT_GE(light, c.light) << "its light part";
            EXPECT_GE(dark, c.dark) << "its dark part";
        }
    }
}

// The pause sign drawn where the game draws it, over white: on every ray out of its centre
// its white rim and the white behind stay parted by its dark outer edge, at least a pixel and
// a half of it dark, so that the rim never melts into the white tower.
TEST(Assets, DrawnPauseSignKeepsItsDarkEdgeAllRoundOverWhite) {
    testsupport::openWindow();
    const GLuint texture = loadTexture(assetPath("img/PauseButton_64.png").c_str(), true);
    ASSERT_NE(texture, 0u);
    testsupport::beginFrame();
    testsupport::fillScreen(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawTexturedQuad(480, 352, 544, 416);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    const std::vector<std::uint8_t> screen = testsupport::readScreen();
    // At r px from the centre, (512, 384), towards angle a.
    auto lightness = [&](double r, double a) {
        const auto x = static_cast<std::size_t>(512 + r * std::cos(a));
        const auto y = static_cast<std::size_t>(384 + r * std::sin(a));
        const std::uint8_t* p = &screen[(y * 1024 + x) * 4];
        return luminance({p[0], p[1], p[2], p[3]});
    };
    for (int degrees = 0; degrees < 360; degrees += 5) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const double a = degrees * M_PI / 180.0, step = 0.125;
        // From the middle of the rim, 24 px out, to the white behind.
        ASSERT_GT(lightness(24, a), 200) << "the white rim";
        ASSERT_GT(lightness(33, a), 200) << "the white behind";
        double dark = 0;
        for (double r = 24; r <= 33; r += step) dark += lightness(r, a) < 70 ? step : 0;
        EXPECT_GE(dark, 1.5) << "px of dark edge";
    }
}

// The bottle's content is cut at the water level: between rows 144 and 803 (from the bottom)
// it is liquid, light and neutral so that the game's pure blue and red tints show as such.
TEST(Assets, BottleContentFillsExactlyTheCalibratedRows) {
    const Picture p("BottleContent_128x1024.png");
    ASSERT_TRUE(p.ok());
    const int h = p.height(), x = p.width() / 2;
    for (int fromBottom = 146; fromBottom <= 801; ++fromBottom) {
        const Rgba c = p.at(x, h - 1 - fromBottom);
        ASSERT_GT(c.a, 200) << "row " << fromBottom;
        ASSERT_GT(std::min({c.r, c.g, c.b}), 150) << "row " << fromBottom;
        ASSERT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 40) << "row " << fromBottom;
    }
    EXPECT_EQ(maxAlpha(p, 0, h - 142, p.width(), h), 0) << "no liquid under the empty line";
    EXPECT_EQ(maxAlpha(p, 0, 0, p.width(), h - 805), 0) << "no liquid over the full line";
}

namespace {

// A bottle picture bound and drawn as the HUD draws the gauge, 64 × 512 at the origin.
void drawGaugeQuad(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    drawTexturedQuad(0, 0, 64, 512);
}

}

// Through the game's loader and GL: the gauge drawn at 64 × 512 tinted blue shows water up to
// 803/1024 of its height and none above.
TEST(Assets, DrawnBottleGaugeShowsTheFullLevelWhereTheHudExpectsIt) {
    testsupport::openWindow();
    const GLuint content = loadTexture(assetPath("img/BottleContent_128x1024.png").c_str(), true);
    ASSERT_NE(content, 0u);
    testsupport::beginFrame();
    glEnable(GL_TEXTURE_2D);
    glColor4d(0, 0, 1, 1);
    drawGaugeQuad(content);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    const int full = 512 * 803 / 1024, empty = 512 * 144 / 1024;
    EXPECT_GT(testsupport::readPixel(32, full - 3)[2], 150);
    EXPECT_GT(testsupport::readPixel(32, empty + 3)[2], 150);
    EXPECT_LT(testsupport::readPixel(32, full + 3)[2], 10);
    EXPECT_LT(testsupport::readPixel(32, empty - 3)[2], 10);
    EXPECT_LT(testsupport::readPixel(32, (full + empty) / 2)[0], 10) << "the tint stays pure blue";
}

// The gauge's scale as the HUD draws it: the liquid tinted pure blue or red under the frame,
// drawn 64 × 512. Beside every second mark, 20 to 80 units of the tower's 100, stands a white
// figure ringed in dark, so the numbers read through either tint.
TEST(Assets, DrawnBottleMarksCarryNumbersThatReadOverBlueAndRed) {
    testsupport::openWindow();
    const GLuint content = loadTexture(assetPath("img/BottleContent_128x1024.png").c_str(), true);
    const GLuint frame = loadTexture(assetPath("img/BottleGauge_128x1024.png").c_str(), true);
    ASSERT_NE(content, 0u);
    ASSERT_NE(frame, 0u);
    for (const bool polluted : {false, true}) {
        SCOPED_TRACE(polluted ? "red" : "blue");
        testsupport::beginFrame();
        testsupport::fillScreen(0x6f / 255.0, 0xbf / 255.0, 0x4a / 255.0);
        glEnable(GL_TEXTURE_2D);
        glColor4d(polluted ? 1 : 0, 0, polluted ? 0 : 1, 1);
        drawGaugeQuad(content);
        glColor4d(1, 1, 1, 1);
        drawGaugeQuad(frame);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        for (int units = 20; units <= 80; units += 20) {
            SCOPED_TRACE(std::to_string(units) + " units");
            // The mark's height on screen: between the empty and the full line.
            const double mark = (144 + (803 - 144) * units / 100.0) / 2.0;
            int white = 0, dark = 0;
            for (int y = static_cast<int>(mark) - 6; y <= static_cast<int>(mark) + 6; ++y)
                for (int x = 14; x < 40; ++x) {
                    const auto v = testsupport::readPixel(x, y);
                    white += std::min({v[0], v[1], v[2]}) > 200;
                    dark += std::max({v[0], v[1], v[2]}) < 70;
                }
            EXPECT_GE(white, 15) << "a white figure";
            EXPECT_GE(dark, 15) << "ringed in dark";
        }
    }
}

TEST(Assets, TowerWaterIsLightAndRestsOnTheTankFloor) {
    const Picture water("QuoltTower_water_128.PNG");
    ASSERT_TRUE(water.ok());
    // The game squeezes the layer towards the line 62 px above its bottom: the water's floor.
    const int floorRow = water.height() - 62;
    EXPECT_GT(water.alpha(64, floorRow - 2), 200);
    EXPECT_EQ(maxAlpha(water, 0, floorRow + 1, water.width(), water.height()), 0);
    double minChannel = 255;
    int opaque = 0;
    for (int y = 0; y < water.height(); ++y)
        for (int x = 0; x < water.width(); ++x) {
            const Rgba c = water.at(x, y);
            if (c.a < 250) continue;
            ++opaque;
            minChannel = std::min<double>(minChannel, c.r);
            EXPECT_GE(c.b, c.r);
        }
    EXPECT_GT(opaque, 1500);
    EXPECT_GT(minChannel, 130) << "light enough to turn strong red under the pollution tint";
    // The front's glass lets the water show through.
    const Picture front("QuoltTower_front_128.PNG");
    ASSERT_TRUE(front.ok());
    EXPECT_LT(front.alpha(70, 45), 160);
    EXPECT_GT(front.alpha(64, floorRow), 200) << "the company band covers the tank's floor";
}

TEST(Assets, TurretAndIconKeepAnEmptyBorder) {
    for (const char* name : {"WaterTurret_64x64.PNG", "TurretIcon_64.png", "PauseButton_64.png"}) {
        SCOPED_TRACE(name);
        const Picture p(name);
        ASSERT_TRUE(p.ok());
        const int w = p.width(), h = p.height();
        EXPECT_EQ(maxAlpha(p, 0, 0, w, 2), 0);
        EXPECT_EQ(maxAlpha(p, 0, h - 2, w, h), 0);
        EXPECT_EQ(maxAlpha(p, 0, 0, 2, h), 0);
        EXPECT_EQ(maxAlpha(p, w - 2, 0, w, h), 0);
        EXPECT_GT(p.alpha(w / 2, h / 2), 250);
    }
}

bool isGold(const Rgba& c) { return c.r > 170 && c.g > 110 && c.r > 1.8 * c.b; }

int channelDifference(const Rgba& a, const Rgba& b);

bool isOrange(const Rgba& c) { return c.r > 150 && c.r > c.g + 25 && c.g > c.b + 25; }

// Every digit is a window in one counter frame that runs edge to edge: the frame around the
// window is the same in every cell, so any digits side by side join into one badge, opaque
// to the cells' edges so that a number reads over the open map. A dark edge closes the
// badge at its ends and outline; the frame is the company orange; the window dark with a
// bold gold glyph that stays clear of the frame.
TEST(Assets, DigitStripIsOneCounterFrameWithAGoldDigitInEachWindow) {
    const Picture p("Numbers_320x64.png");
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width(), 320);
    ASSERT_EQ(p.height(), 64);
    const int dw = p.width() / 10, h = p.height();
    // The frame: the cell less its window (x 3..28, y 6..57 inside, from the top).
    auto inFrame = [](int x, int y) { return x < 3 || x > 28 || y < 6 || y > 57; };
    std::vector<int> gold;
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE("digit " + std::to_string(d));
        int lowestAlpha = 255, golden = 0, unlike = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < dw; ++x) {
                const Rgba c = p.at(d * dw + x, y);
                lowestAlpha = std::min(lowestAlpha, c.a);
                if (inFrame(x, y)) {
                    unlike += channelDifference(c, p.at(x, y)) > 2;
                } else if (isGold(c)) {
                    ++golden;
                }
            }
        EXPECT_EQ(lowestAlpha, 255) << "opaque to the cell's edges";
        EXPECT_EQ(unlike, 0) << "the same frame as every other digit";
        EXPECT_LT(meanLuminance(p, d * dw, 0, d * dw + dw, 2), 50) << "dark edge along the top";
        EXPECT_LT(meanLuminance(p, d * dw, h - 2, d * dw + dw, h), 50) << "dark edge along the bottom";
        EXPECT_LT(meanLuminance(p, d * dw, 0, d * dw + 1, h), 60) << "dark edge closing the left end";
        EXPECT_LT(meanLuminance(p, d * dw + dw - 1, 0, d * dw + dw, h), 60) << "dark edge closing the right end";
        EXPECT_LT(meanLuminance(p, d * dw + 4, 7, d * dw + 8, 11), 60) << "a dark window";
        EXPECT_GT(golden, 26 * 52 / 8) << "a bold gold glyph, an eighth of its window at least";
        gold.push_back(golden);
    }
    int orange = 0;
    for (int x = 1; x < dw - 1; ++x) orange += isOrange(p.at(x, 4)) && isOrange(p.at(x, h - 4));
    EXPECT_EQ(orange, dw - 2) << "an orange frame above and below the window, across the cell";
    EXPECT_NE(gold[1], gold[8]);
    const Picture sign("DollarSign_64.png");
    ASSERT_TRUE(sign.ok());
    EXPECT_GT(coverage(sign, 0, 0, sign.width(), sign.height()), 0.1);
}

TEST(Assets, PanelsOfferDarkWellsWhereTheGameDrawsNumbers) {
    // Money panel, drawn 170 × 85 at (844, 668): the counter spans (870.7..977.3, 698..724.7).
    const Picture money("MoneyPanel_512x256.png");
    ASSERT_TRUE(money.ok());
    const double k = 512.0 / 170.0;
    const int mx0 = static_cast<int>((870.7 - 844) * k), mx1 = static_cast<int>((977.3 - 844) * k);
    const int my0 = static_cast<int>(256 - (724.7 - 668) * k), my1 = static_cast<int>(256 - (698 - 668) * k);
    EXPECT_LT(meanLuminance(money, mx0, my0, mx1, my1), 70);
    EXPECT_GT(maxAlpha(money, mx0, my0, mx1, my1), 250);
    EXPECT_GT(meanLuminance(money, 10, 10, 500, 40), 120) << "the panel itself is light metal";

    // Wave-end report: the window is its rows 128..896, a window point (x, y) is pixel (x, 896 - y).
    const Picture report("EndRoundPanel_1024.png");
    ASSERT_TRUE(report.ok());
    EXPECT_LT(meanLuminance(report, 455, 896 - 350, 615, 896 - 296), 70) << "earnings counter well";
    EXPECT_GT(meanLuminance(report, 300, 896 - 250, 700, 896 - 220), 180) << "the report's paper";

    // The wave number brings its own frame: under its cells, (586..714, 545..673), the report
    // shows only its paper and the wave panel nothing at all, so nothing of either shows
    // through the number, out of line with it, while the report fades.
    int unpapered = 0;
    for (int y = 896 - 673; y < 896 - 545; ++y)
        for (int x = 586; x < 714; ++x) unpapered += luminance(report.at(x, y)) < 180;
    EXPECT_EQ(unpapered, 0) << "paper under the wave number";
    // On the wave panel the tens digit lands at 436..500 across, rows 83..211 from the top, and
    // the units from 500 on, past the picture's edge at 512.
    const Picture wave("WavePanel_512x256.png");
    ASSERT_TRUE(wave.ok());
    EXPECT_EQ(maxAlpha(wave, 436, 83, 512, 211), 0);
    EXPECT_GT(maxAlpha(wave, 420, 83, 436, 211), 250) << "the plate reaches the number";
}

TEST(Assets, ChartDiscsFillTheInscribedCircle) {
    for (const char* name : {"BlueCircle_512.png", "RedCircle_512.png"}) {
        SCOPED_TRACE(name);
        const Picture p(name);
        ASSERT_TRUE(p.ok());
        const int c = p.width() / 2;
        EXPECT_EQ(p.alpha(c, c), 255);
        EXPECT_EQ(p.alpha(c + static_cast<int>(0.95 * c), c), 255) << "the disc reaches its rim";
        EXPECT_EQ(p.alpha(static_cast<int>(0.1 * c), static_cast<int>(0.1 * c)), 0);
    }
    EXPECT_GT(Picture("BlueCircle_512.png").at(256, 256).b, Picture("BlueCircle_512.png").at(256, 256).r + 80);
    EXPECT_GT(Picture("RedCircle_512.png").at(256, 256).r, Picture("RedCircle_512.png").at(256, 256).b + 80);
    // The glass cover over the chart is clear in the middle, solid at its rim.
    const Picture skin("SkinCircle_512.png");
    ASSERT_TRUE(skin.ok());
    EXPECT_LT(skin.alpha(256, 256), 60);
    EXPECT_GT(skin.alpha(256 + 236, 256), 250);
}

// The pairs of tiles that the game's own `lisser` puts side by side (left, right) and one above
// the other (below, above), found by smoothing every neighbourhood of two adjacent cells.
// A plain cell that lisser leaves as plain grass although a spot touches its side (opposite or
// three spot sides, or two without the diagonal) meets the spot's inside tile in a straight
// line: that pair is left out, it is the one place where earth meets grass on a tile edge.
struct TilePairs {
    std::set<std::pair<int, int>> sideBySide, stacked;
};

const TilePairs& adjacentTilePairs() {
    static const TilePairs pairs = [] {
        TilePairs found;
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int ww = horizontal ? 4 : 3;  // a 4 × 3 or 3 × 4 window of cells
            for (int bits = 0; bits < (1 << 12); ++bits) {
                std::vector<std::vector<int>> map(32, std::vector<int>(24, 0));
                for (int i = 0; i < 12; ++i) map[10 + i % ww][10 + i / ww] = (bits >> i) & 1;
                const auto tiles = lisser(map);
                // The two middle cells of the window: (11, 11) and its east or north neighbour.
                const int a = tiles[11][11], b = horizontal ? tiles[12][11] : tiles[11][12];
                if ((a == 4 && b == 13) || (a == 13 && b == 4)) continue;
                (horizontal ? found.sideBySide : found.stacked).insert({a, b});
            }
        }
        return found;
    }();
    return pairs;
}

int channelDifference(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Every such pair must agree along the common edge of the two tiles. The last pixels at each
// end of an edge belong to the corner point that four tiles share, which neither tile of a pair
// decides (the drawing's texture inset hides them).
TEST(Assets, GroundTilesJoinWithoutSeamsInEveryCombination) {
    const Picture atlas("tileSet_v2_32x32.png");
    ASSERT_TRUE(atlas.ok());
    ASSERT_EQ(atlas.width(), 96);
    ASSERT_EQ(atlas.height(), 192);
    auto texel = [&](int tile, int u, int v) { return atlas.at((tile % 3) * 32 + u, (tile / 3) * 32 + v); };
    const TilePairs& pairs = adjacentTilePairs();
    for (const auto& [a, b] : pairs.sideBySide) {
        int worst = 0;
        for (int v = 2; v < 30; ++v) worst = std::max(worst, channelDifference(texel(a, 31, v), texel(b, 0, v)));
        EXPECT_LE(worst, 28) << "tile " << a << " left of tile " << b;
    }
    for (const auto& [a, b] : pairs.stacked) {
        // b is the cell above a: a's top row meets b's bottom row.
        int worst = 0;
        for (int u = 2; u < 30; ++u) worst = std::max(worst, channelDifference(texel(a, u, 0), texel(b, u, 31)));
        EXPECT_LE(worst, 28) << "tile " << a << " below tile " << b;
    }
    EXPECT_GT(pairs.sideBySide.size() + pairs.stacked.size(), 60u);
}

// The same joins as the game really draws them: the pairs laid into a Game's ground map,
// drawn by Game::drawSol from the mipmapped atlas, read back across each shared edge.
TEST(Assets, DrawnGroundShowsNoSeamBetweenNeighbourTiles) {
    testsupport::openWindow();
    // The game loads its pictures from Assets/ under the working folder.
    ASSERT_EQ(chdir(assetsRoot().c_str()), 0);
    Game game(1024.0, 768.0);
    const TilePairs& pairs = adjacentTilePairs();
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        const auto& set = horizontal ? pairs.sideBySide : pairs.stacked;
        std::vector<std::pair<int, int>> list(set.begin(), set.end());
        for (std::size_t first = 0; first < list.size(); first += 96) {
            // 96 pairs a frame: 12 columns by 8 rows of pair slots, one grass cell between them.
            std::vector<std::vector<int>>& sol = GameProbe::sol(game);
            for (auto& column : sol) std::fill(column.begin(), column.end(), 13);
            std::vector<std::array<int, 4>> placed;  // cell x, cell y, a, b
            for (std::size_t k = first; k < std::min(list.size(), first + 96); ++k) {
                const int slot = static_cast<int>(k - first);
                const int x = horizontal ? (slot % 10) * 3 : (slot % 16) * 2;
                const int y = horizontal ? (slot / 10) * 2 : (slot / 16) * 3;
                if (x + 1 >= 32 || y + 1 >= 24) continue;
                sol[x][y] = list[k].first;
                (horizontal ? sol[x + 1][y] : sol[x][y + 1]) = list[k].second;
                placed.push_back({x, y, list[k].first, list[k].second});
            }
            testsupport::beginFrame();
            game.drawSol(20.0);
            std::vector<std::uint8_t> frame(1024 * 768 * 4);
            glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
            auto px = [&](int x, int y) {
                const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * 1024 + x) * 4];
                return Rgba{p[0], p[1], p[2], p[3]};
            };
            for (const auto& [x, y, a, b] : placed) {
                int worst = 0;
                for (int i = 2; i < 30; ++i) {
                    worst = horizontal ? std::max(worst, channelDifference(px(32 * x + 31, 32 * y + i), px(32 * x + 32, 32 * y + i)))
                                       : std::max(worst, channelDifference(px(32 * x + i, 32 * y + 31), px(32 * x + i, 32 * y + 32)));
                }
                EXPECT_LE(worst, 36) << "tile " << a << (horizontal ? " left of tile " : " below tile ") << b;
            }
        }
    }
}

// The wave number through the game's own drawing, on the lost screen once it has faded in and
// on the wave-end report: its two digit cells, (586..714, 545..673), must show no bare ground.
// A point shows bare ground when it has the colour the ground alone gives it there; grass and
// earth are laid under the cells in turns so both kinds are tried. And the two digits are one
// badge: a dark edge closes it on all four sides, the units' end over the open map as well as
// the tens' end on the panel, and its orange frame runs on above and below both windows.
TEST(Assets, WaveNumberIsOneClosedBadgeShowingNoBareGroundOnTheLostScreenOrTheReport) {
    testsupport::openWindow();
    ASSERT_EQ(chdir(assetsRoot().c_str()), 0);
    Game game(1024.0, 768.0);
    game.setIsInTitleScreen(false);
    std::vector<std::vector<int>>& sol = GameProbe::sol(game);
    for (int x = 17; x <= 22; ++x)
        for (int y = 16; y <= 21; ++y) sol[x][y] = (x + y) % 2 ? 4 : 13;
    auto frameOf = [&game] {
        testsupport::beginFrame();
        game.draw(20.0, 1000.0, 20.0);
        std::vector<std::uint8_t> rgba(1024 * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    auto at = [](const std::vector<std::uint8_t>& f, int x, int y) {
        const std::uint8_t* p = &f[(static_cast<std::size_t>(y) * 1024 + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    const std::vector<std::uint8_t> ground = frameOf();
    int grass = 0, earth = 0;
    for (int y = 545; y < 673; ++y)
        for (int x = 586; x < 714; ++x) {
            const Rgba c = at(ground, x, y);
            if (c.g > c.r + 20 && c.g > c.b + 40)
                ++grass;
            else if (c.r > c.g && c.g > c.b + 30)
                ++earth;
        }
    ASSERT_EQ(grass + earth, 128 * 128) << "only ground lies under the cells while playing";
    ASSERT_GT(std::min(grass, earth), 128 * 128 / 4) << "both kinds of ground";

    struct Screen {
        const char* name;
        bool lost;
    };
    for (const Screen screen : {Screen{"lost screen after its fade", true}, Screen{"wave-end report", false}}) {
        SCOPED_TRACE(screen.name);
        GameProbe::loos(game) = screen.lost;
        GameProbe::timeLoos(game) = 12.0;
        GameProbe::isInBetwenWave(game) = !screen.lost;
        GameProbe::timeBeforeNextWave(game) = TIME_BETTWENN_WAVE - 5.0;
        const std::vector<std::uint8_t> shown = frameOf();
        for (int tens = 0; tens < 2; ++tens) {
            int bare = 0, golden = 0;
            for (int y = 545; y < 673; ++y)
                for (int x = 650 - 64 * tens; x < 714 - 64 * tens; ++x) {
                    if (channelDifference(at(shown, x, y), at(ground, x, y)) <= 6) ++bare;
                    if (isGold(at(shown, x, y))) ++golden;
                }
            EXPECT_EQ(bare, 0) << (tens ? "tens" : "units") << " digit cell";
            EXPECT_GT(golden, 64 * 128 / 10) << (tens ? "tens" : "units") << " digit drawn";
        }
        auto lum = [&](int x, int y) { return luminance(at(shown, x, y)); };
        int openEdge = 0, openFrame = 0;
        // Each end of the badge is one texel of the strip: dark in one of its two outer
        // pixels, as each rasterizer blends the texel with its neighbours (softpipe lets the
        // map into the outermost one at places).
        auto openAt = [&](int outer, int inner, int y) { return std::min(lum(outer, y), lum(inner, y)) >= 90; };
        for (int y = 556; y <= 661; ++y) openEdge += openAt(586, 587, y) + openAt(713, 712, y);
        for (int x = 590; x <= 710; ++x) {
            openEdge += lum(x, 546) >= 90;
            // The join between the two windows is dark, not orange.
            if (x < 644 || x > 656) openFrame += !isOrange(at(shown, x, 551)) + !isOrange(at(shown, x, 665));
        }
        EXPECT_EQ(openEdge, 0) << "the dark edge round the badge";
        EXPECT_EQ(openFrame, 0) << "the orange frame across both digits";
    }
}

// Sound effects: 44.1 kHz 16-bit stereo files loaded through the mixer as the game does,
// short, loud (effects peak near -1 dBFS) and sounding from their first milliseconds.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::openAudio()) << Mix_GetError(); }
};

struct SoundFile {
    const char* path;
    double minSeconds, maxSeconds;
};

TEST_F(SoundTest, EffectsAndJinglesAreShortLoudAndStartAtOnce) {
    const SoundFile files[] = {
        {"sfx/EnnemyExplosion.wav", 0.1, 1.5},    {"sfx/EnnemyGrunt.wav", 0.1, 1.5},
        {"sfx/TurretConstruction.wav", 0.1, 1.5}, {"sfx/WaterStream.wav", 0.1, 1.5},
        {"sfx/WaterSplash.wav", 0.1, 1.5},        {"sfx/CashRegister.wav", 0.1, 1.5},
        {"sfx/CoinSound.wav", 0.1, 1.5},          {"sfx/PourWater.wav", 0.1, 1.5},
        {"music/QuoltDefense_GameOver.wav", 1.5, 3.5}, {"music/QuoltDefense_WellDone.wav", 1.5, 3.5},
    };
    for (const SoundFile& f : files) {
        SCOPED_TRACE(f.path);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(assetPath(f.path).c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / 2;
        const double seconds = count / 2.0 / 44100.0;
        EXPECT_GE(seconds, f.minSeconds);
        EXPECT_LE(seconds, f.maxSeconds);
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // The jingles play four times louder: their level is checked in the mix below.
        const bool jingle = std::string(f.path).rfind("music/", 0) == 0;
        if (!jingle) {
            EXPECT_GT(peak, 0.8 * 32767) << "mastered loud";
        }
        EXPECT_LT(peak, 0.95 * 32767) << "with headroom under full scale";
        int early = 0;
        for (std::size_t i = 0; i < 2 * 441 && i < count; ++i) early = std::max(early, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(early, 0.02 * 32767) << "no silence at the start";
        Mix_FreeChunk(chunk);
    }
}

// MP3 music: loadable by the mixer, constant bit rate at 44.1 kHz stereo, 30 to 60 seconds,
// starting with an audio frame (no tag frame that would play as a gap at every loop).
TEST_F(SoundTest, MusicLoopsAreLoadableCleanMp3s) {
    for (const char* path : {"music/QuoltDefense_TitleScreen.mp3", "music/Gladiators_Dubstep_RMX_v1.mp3"}) {
        SCOPED_TRACE(path);
        Mix_Music* music = Mix_LoadMUS(assetPath(path).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        Mix_FreeMusic(music);
        std::ifstream in(assetPath(path), std::ios::binary);
        const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(data.size(), 4u);
        static const int kRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        std::size_t pos = 0, frames = 0;
        int bitrate = -1;
        while (pos + 4 <= data.size()) {
            const unsigned char* h = &data[pos];
            ASSERT_EQ(h[0], 0xFF) << "frame " << frames;
            ASSERT_EQ(h[1] & 0xFE, 0xFA) << "MPEG-1 layer III";
            ASSERT_EQ((h[2] >> 2) & 3, 0) << "44.1 kHz";
            ASSERT_NE(h[3] >> 6, 3) << "stereo";
            const int rate = kRates[h[2] >> 4];
            if (bitrate < 0) bitrate = rate;
            ASSERT_EQ(rate, bitrate) << "constant bit rate";
            pos += 144 * rate * 1000 / 44100 + ((h[2] >> 1) & 1);
            ++frames;
        }
        EXPECT_EQ(pos, data.size()) << "only whole frames";
        const double seconds = frames * 1152 / 44100.0;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
    }
}

// The balance the player hears. The mixer's volumes are fixed (of 128: music 12, effect
// channels 10, the jingles 50 on their channel), so each file's loudness plus its volume is
// its level in the mix. Every file peaks at -1 dBFS at most without clipping; the two loops
// sit at one level; the effects come within 8 dB of the music; a jingle stands over the
// battle track it interrupts, by no more than 3 dB.
struct Loudness {
    double rmsDb;
    double peakDb;
    std::size_t clipped;  // samples at full scale
};

Loudness measure(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    int peak = 0;
    std::size_t clipped = 0;
    for (const std::int16_t v : samples) {
        sum += double(v) * v;
        peak = std::max(peak, std::abs(int(v)));
        if (v >= 32767 || v <= -32768) ++clipped;
    }
    return {10.0 * std::log10(sum / samples.size() / (32767.0 * 32767.0)), 20.0 * std::log10(peak / 32767.0), clipped};
}

std::vector<std::int16_t> decodeWav(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) return {};
    const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> samples(first, first + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return samples;
}

std::vector<std::int16_t> decodeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    hip_t decoder = hip_decode_init();
    std::vector<short> left(1152 * 64), right(1152 * 64);
    std::vector<std::int16_t> samples;
    auto keep = [&](int got) {
        for (int i = 0; i < got; ++i) {
            samples.push_back(left[i]);
            samples.push_back(right[i]);
        }
    };
    for (std::size_t pos = 0; pos < data.size(); pos += 4096) {
        int got =
            hip_decode(decoder, &data[pos], std::min<std::size_t>(4096, data.size() - pos), left.data(), right.data());
        while (got > 0) {
            keep(got);
            got = hip_decode(decoder, nullptr, 0, left.data(), right.data());
        }
    }
    hip_decode_exit(decoder);
    return samples;
}

enum class Kind { Music, Effect, Jingle };

struct MixEntry {
    const char* path;
    Kind kind;
    double volume;  // of 128
};

TEST_F(SoundTest, MixBalanceAtTheGamesFixedVolumes) {
    const MixEntry entries[] = {
        {"music/Gladiators_Dubstep_RMX_v1.mp3", Kind::Music, 12},
        {"music/QuoltDefense_TitleScreen.mp3", Kind::Music, 12},
        {"sfx/EnnemyExplosion.wav", Kind::Effect, 10},
        {"sfx/EnnemyGrunt.wav", Kind::Effect, 10},
        {"sfx/TurretConstruction.wav", Kind::Effect, 10},
        {"sfx/WaterStream.wav", Kind::Effect, 10},
        {"sfx/WaterSplash.wav", Kind::Effect, 10},
        {"sfx/CashRegister.wav", Kind::Effect, 10},
        {"sfx/CoinSound.wav", Kind::Effect, 10},
        {"sfx/PourWater.wav", Kind::Effect, 10},
        {"music/QuoltDefense_GameOver.wav", Kind::Jingle, 50},
        {"music/QuoltDefense_WellDone.wav", Kind::Jingle, 50},
    };
    std::vector<double> mix;
    for (const MixEntry& e : entries) {
        SCOPED_TRACE(e.path);
        const std::string path = assetPath(e.path);
        const std::vector<std::int16_t> samples = e.kind == Kind::Music ? decodeMp3(path) : decodeWav(path);
        ASSERT_GT(samples.size(), 44100u) << "decoded";
        const Loudness l = measure(samples);
        mix.push_back(l.rmsDb + 20.0 * std::log10(e.volume / 128.0));
        std::printf("%-38s file RMS %6.1f dB  peak %5.1f dBFS  volume %2.0f/128 (%5.1f dB)  mix RMS %6.1f dB\n", e.path,
                    l.rmsDb, l.peakDb, e.volume, 20.0 * std::log10(e.volume / 128.0), mix.back());
        EXPECT_LE(l.peakDb, -0.95);
        EXPECT_EQ(l.clipped, 0u);
    }
    const double battle = mix[0], title = mix[1];
    EXPECT_NEAR(title, battle, 1.5) << "the two loops at one level";
    EXPECT_GT(battle, -33.0) << "music dense enough at its volume";
    for (std::size_t i = 0; i < mix.size(); ++i) {
        SCOPED_TRACE(entries[i].path);
        if (entries[i].kind == Kind::Effect) {
            EXPECT_GE(mix[i], battle - 8.0) << "heard over the music";
            EXPECT_LE(mix[i], battle + 3.0);
        } else if (entries[i].kind == Kind::Jingle) {
            EXPECT_GE(mix[i], battle) << "a cue above the music";
            EXPECT_LE(mix[i], battle + 3.0) << "not a jolt";
        }
    }
}

}  // namespace
