/*
 * Checks what the HUD and the other drawing calls put on the screen and how they leave the OpenGL
 * state. A test builds a game over test pictures, forces its money, tower or phase through
 * GameProbe, opens a frame with beginFrame and only then draws. The result is judged by sampled
 * pixels, by the vertices OpenGL reports in feedback mode, or by state queried before and after
 * the call. The gauge needs the first two: its geometry comes from a feedback pass and its visible
 * layers from a second, ordinary draw.
 */
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "support/GameProbe.h"
#include "support/TestAssets.h"
#include "support/TestWindow.h"

using namespace testsupport;

namespace {

// Colours are written 0xRRGGBBAA, so the last byte is the alpha and these are opaque.
const std::uint32_t black = 0x000000FF;
const std::uint32_t red = 0xFF0000FF;
const std::uint32_t blue = 0x0000FFFF;

// The bottle content calibrated like the game's picture: clear below row 144 of its 1024
// (counted from the bottom), opaque white above; with a clear frame the layers show as
// pure blue and red.
std::map<std::string, TestImage> gaugeAssets() {
    TestImage content{8, 1024, std::vector<std::uint32_t>(8 * 1024)};
    // Rows are stored from the top, hence 1023 - row: rows 880 to 1023 are the clear bottom 144,
    // and row 879 is the first white one. White lets the drawing colour through unchanged, so a
    // layer's tint is its colour on screen.
    for (int row = 0; row < 1024; ++row)
        for (int x = 0; x < 8; ++x)
            content.pixels[static_cast<std::size_t>(row * 8 + x)] = 1023 - row < 144 ? 0x00000000 : 0xFFFFFFFF;
    return {{"BottleContent_128x1024.png", content}, {"BottleGauge_128x1024.png", solidImage(0x00000000)}};
}

// The extent of one gauge layer, found by its colour among the polygons drawn.
struct Layer {
    int polygons = 0;
    // The extremes start inverted so that the first matching vertex replaces them. They mean
    // nothing while polygons is 0, which is why callers assert on the count first.
    float bottom = 1e9f, top = -1e9f, left = 1e9f, right = -1e9f, texTop = -1e9f;
};

Layer layer(const Feedback& fb, float r, float g, float b) {
    Layer out;
    for (const auto& polygon : fb.polygons) {
        const auto& c = polygon.front().colour;
        // The first vertex stands for the whole polygon. Exact comparison works because the
        // colours sought are made of 0 and 1, which floats hold exactly; the alpha must be 1 too,
        // so translucent polygons are passed over.
        if (c[0] != r || c[1] != g || c[2] != b || c[3] != 1.0f) continue;
        ++out.polygons;
        for (const auto& v : polygon) {
            out.bottom = std::min(out.bottom, v.pos[1]);
            out.top = std::max(out.top, v.pos[1]);
            out.left = std::min(out.left, v.pos[0]);
            out.right = std::max(out.right, v.pos[0]);
            out.texTop = std::max(out.texTop, v.tex[1]);
        }
    }
    return out;
}

}

struct Money {
    int argent;
    // Six characters with the units digit last; higher digits are dropped, so 1234567 shows as
    // 234567.
    const char* shown;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const Money& m, std::ostream* os) { *os << m.argent; }

class MoneyCounter : public testing::TestWithParam<Money> {};

TEST_P(MoneyCounter, ShowsTheSixLowestDigitsWithLeadingZeros) {
    auto g = makeTestGame();
    GameProbe::argent(*g) = GetParam().argent;
    beginFrame();
    g->drawGUI(20.0, 0, 0);
    const Frame frame;

    // Digits of 32 / 2.4 px run leftwards from the units digit at 964 px, 698 px up.
    const double w = 32.0 / 2.4;
    // i counts from the units digit, and 0.5 - i aims at the middle of each digit: i = 0 samples x
    // = 970 and i = 5 samples x = 904. The string is therefore read backwards, as shown[5 - i].
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(digitShown(frame.at(static_cast<int>(964 + (0.5 - i) * w), 711)), GetParam().shown[5 - i] - '0')
            << "digit " << i;
    EXPECT_TRUE(colourNear(frame.at(884, 711), assetColour("DollarSign_64.png")));
    EXPECT_TRUE(colourNear(frame.at(980, 711), assetColour("MoneyPanel_512x256.png")));
}

INSTANTIATE_TEST_SUITE_P(Amounts, MoneyCounter,
                         testing::Values(Money{2000, "002000"}, Money{0, "000000"}, Money{7, "000007"},
                                         Money{1234567, "234567"}));

struct Gauge {
    const char* name;
    double water;
    double pollution;
    double blueTop;  // pixels above the bottle's bottom
    // Where the red layer ends, in the same pixels; with no pollution it stops at 72, the top of
    // the picture's clear part.
    double redTop;
};

void PrintTo(const Gauge& g, std::ostream* os) { *os << g.name; }

class BottleGauge : public testing::TestWithParam<Gauge> {};

TEST_P(BottleGauge, WaterLayerCutAtTheLevelAndPollutionRedAtTheBottom) {
    auto g = makeTestGame(gaugeAssets());
    Tower& tower = GameProbe::tower(*g);
    // removeWater takes an amount, not a level, so the surplus over the wanted water is removed:
    // 100 - 50 = 50 for the half-full case.
    tower.removeWater(tower.getWater() - GetParam().water);
    tower.addPollution(GetParam().pollution);

    beginFrame();
    const Feedback fb = recordFeedback([&] { g->drawGUI(20.0, 0, 0); });
    EXPECT_TRUE(fb.allFinite);
    // The image is cut at the level: texture t reaches level / 1024 where the quad reaches
    // 512 * level / 1024 px.
    const Layer water = layer(fb, 0, 0, 1);
    ASSERT_GT(water.polygons, 0);
    EXPECT_FLOAT_EQ(water.bottom, 0.0f);
    EXPECT_FLOAT_EQ(water.left, 0.0f);
    EXPECT_FLOAT_EQ(water.right, 64.0f);
    EXPECT_NEAR(water.top, GetParam().blueTop, 1e-3);
    // The quad is 512 px high for a texture of 1024 rows, so t = top / 512: a top of 236.75 px is
    // row 473.5, and 473.5 / 1024 = 236.75 / 512. A mismatch would mean the picture is stretched,
    // not cut.
    EXPECT_NEAR(water.texTop, GetParam().blueTop / 512.0, 1e-6);
    // Also for an empty tower, whose 0/0 pollution ratio must not turn the top into NaN
    // (OpenGL would silently drop the quad).
    const Layer pollution = layer(fb, 1, 0, 0);
    ASSERT_GT(pollution.polygons, 0);
    EXPECT_FLOAT_EQ(pollution.bottom, 0.0f);
    EXPECT_NEAR(pollution.top, GetParam().redTop, 1e-3);
    EXPECT_NEAR(pollution.texTop, GetParam().redTop / 512.0, 1e-6);

    // Feedback mode rasterises nothing, so the gauge has to be drawn again before its pixels can
    // be read.
    beginFrame();
    g->drawGUI(20.0, 0, 0);
    const Frame frame;
    const double redTop = GetParam().redTop, blueTop = GetParam().blueTop;
    // Height 36 lies in the picture's clear part, which is 144 / 2 = 72 px high on screen, so
    // neither layer may show there.
    EXPECT_TRUE(colourNear(frame.at(32, 36), black));
    // Bands of 8 px or less are skipped, as their middle would lie too close to an edge. With
    // redTop at 154.375 the sample is taken at y = 113.
    if (redTop - 72 > 8) {
        EXPECT_TRUE(colourNear(frame.at(32, static_cast<int>((72 + redTop) / 2)), red));
    }
    // Red covers the lower part of the blue, so pure blue starts at the higher of the clear part's
    // top and the red's top.
    const double pure = std::max(72.0, redTop);
    if (blueTop - pure > 8) {
        EXPECT_TRUE(colourNear(frame.at(32, static_cast<int>((pure + blueTop) / 2)), blue));
    }
    EXPECT_TRUE(colourNear(frame.at(32, static_cast<int>(blueTop) + 4), black));
    EXPECT_TRUE(colourNear(frame.at(32, 505), black));
}

// Tops follow 72 + 329.5 * amount / 100: an amount of 100 gives 401.5, 50 gives 236.75 and 25
// gives 154.375. The red top uses the pollution as its amount, so it stays at or below the blue
// one in these cases.
INSTANTIATE_TEST_SUITE_P(
    Towers, BottleGauge,
    testing::Values(Gauge{"FullAndClean", 100.0, 0.0, 401.5, 72.0},
                    Gauge{"FullHalfPolluted", 100.0, 50.0, 401.5, 236.75},
                    Gauge{"HalfFullHalfPolluted", 50.0, 25.0, 236.75, 154.375},
                    Gauge{"Empty", 0.0, 0.0, 72.0, 72.0}),
    [](const testing::TestParamInfo<Gauge>& info) { return std::string(info.param.name); });

// Covers the whole in-game frame, not just the gauge. The plain suite name does not clash with the
// parameterised one, which is registered as Towers/BottleGauge.
TEST(BottleGauge, EmptyTowerFrameSendsOnlyFiniteValues) {
    auto g = makeTestGame(gaugeAssets());
    g->setIsInTitleScreen(false);
    GameProbe::tower(*g).removeWater(100.0);
    beginFrame();
    EXPECT_TRUE(recordFeedback([&] { g->draw(20.0, 500.0, 400.0); }).allFinite);
}

struct MousePoint {
    int x;
    int y;
};

void PrintTo(const MousePoint& p, std::ostream* os) { *os << p.x << ", " << p.y; }

class PlacementPreview : public testing::TestWithParam<MousePoint> {};

TEST_P(PlacementPreview, TranslucentIconAndRangeOnTheSnappedPoint) {
    auto g = makeTestGame();
    beginFrame();
    g->dessinerTourelleGrisee(GetParam().x, GetParam().y);
    const Frame frame;

    // Every point here snaps to (512, 352): the icon covers 480..544 x 320..384 at 40 %,
    // the 300 px range disc lies over it.
    const std::uint32_t disc = blend(red, 0.1, black);
    // Blended in drawing order: the icon at 40 % over black first, then the disc's 10 % red over
    // that result.
    const std::uint32_t icon = blend(red, 0.1, blend(assetColour("TurretIcon_64.png"), 0.4, black));
    // Only the first pair spells out its type; the braced ones after it rely on it for deduction.
    // The outer two points lie just inside opposite corners of the icon.
    for (auto [x, y] : {std::pair{481, 321}, {512, 352}, {542, 382}})
        EXPECT_TRUE(colourNear(frame.at(x, y), icon)) << x << ", " << y;
    // The first four points lie 2 px or so beyond the icon's edges, the last four 295 px from the
    // centre (512 + 295 = 807), just inside the range.
    for (auto [x, y] : {std::pair{478, 352}, {546, 352}, {512, 318}, {512, 386}, {807, 352}, {217, 352},
                        {512, 647}, {512, 57}})
        EXPECT_TRUE(colourNear(frame.at(x, y), disc)) << x << ", " << y;
    // 305 px from the centre, just outside the range, so a radius wrong by more than a few pixels
    // fails here or above.
    for (auto [x, y] : {std::pair{817, 352}, {207, 352}, {512, 657}, {512, 47}})
        EXPECT_TRUE(colourNear(frame.at(x, y), black)) << x << ", " << y;
}

// The points agree with rounding down to 32 px steps: 543 / 32 gives 16, hence 512, and 383 / 32
// gives 11, hence 352. (512, 352) is the first pixel of that cell and (543, 383) its last.
INSTANTIATE_TEST_SUITE_P(Mouse, PlacementPreview,
                         testing::Values(MousePoint{530, 380}, MousePoint{512, 352}, MousePoint{543, 383}));

// What each drawing call leaves behind for the next one.
struct After {
    const char* name;
    void (*draw)(Game&);
    bool keepsColour;  // draws in the caller's colour and leaves it
};

void PrintTo(const After& a, std::ostream* os) { *os << a.name; }

class DrawingState : public testing::TestWithParam<After> {};

TEST_P(DrawingState, LeavesTexturingOffAndTheColourWhiteOrAsFound) {
    auto g = makeTestGame();
    g->addWeapon(standardTurret(Vecteur2D(300.0, 200.0)));
    beginFrame();
    // An offset matrix exposes a call that resets to the identity instead of restoring what it
    // found.
    glTranslated(3.0, 4.0, 0.0);
    GLdouble matrixBefore[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, matrixBefore);
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    // Texturing on, a real texture bound and an odd colour are the opposite of what is expected
    // afterwards, so a call that merely leaves the state alone cannot pass by luck.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GameProbe::groundTexture(*g));
    glColor4d(0.25, 0.5, 0.75, 0.5);

    GetParam().draw(*g);

    GLdouble colour[4];
    glGetDoublev(GL_CURRENT_COLOR, colour);
    const double want[4] = {0.25, 0.5, 0.75, 0.5};
    // The alpha is checked as well: a translucent colour left behind would make the next drawing
    // see-through.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(colour[i], GetParam().keepsColour ? want[i] : 1.0, 1e-3) << i;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    GLdouble matrixAfter[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, matrixAfter);
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(matrixAfter[i], matrixBefore[i]) << i;
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    // An unmatched push can leave an identical matrix on top, so only the depth reveals it.
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DrawingState,
    testing::Values(
        After{"DrawGUI", [](Game& g) { g.drawGUI(20.0, 0, 0); }, false},
        After{"AfficherArgent", [](Game& g) { g.afficherArgent(20.0); }, false},
        After{"AfficherArgentGain", [](Game& g) { g.afficherArgentGain(20.0); }, true},
        After{"DessinerTourelleGrisee", [](Game& g) { g.dessinerTourelleGrisee(530, 380); }, false},
        After{"DrawSol", [](Game& g) { g.drawSol(20.0); }, true},
        After{"DrawTitleScreen", [](Game& g) { g.drawTitleScreen(); }, true},
        After{"DrawLoosScreen", [](Game& g) { GameProbe::drawLoosScreen(g); }, false},
        After{"DrawRoudEnd", [](Game& g) { GameProbe::drawRoudEnd(g); }, false},
        After{"DrawWhilePlaying",
              [](Game& g) {
                  // A new game opens on the title screen, so the flag is cleared before draw is
                  // asked for the playing view; the next cases do the same.
                  g.setIsInTitleScreen(false);
                  g.activeTourelle();
                  g.draw(20.0, 310.0, 200.0);
              },
              false},
        After{"DrawBetweenWaves",
              [](Game& g) {
                  g.setIsInTitleScreen(false);
                  // The phase is set directly through the probe, with a countdown value to show,
                  // so no wave has to be played to its end.
                  GameProbe::isInBetwenWave(g) = true;
                  GameProbe::timeBeforeNextWave(g) = 10.0;
                  g.draw(20.0, 0.0, 0.0);
              },
              false},
        After{"DrawLost",
              [](Game& g) {
                  g.setIsInTitleScreen(false);
                  GameProbe::loos(g) = true;
                  GameProbe::timeLoos(g) = 3.0;
                  g.draw(20.0, 0.0, 0.0);
              },
              false}),
    [](const testing::TestParamInfo<After>& info) { return std::string(info.param.name); });
