// The game keeps its drawn ground as a copy of the screen and draws the copy back. Every
// frame must be byte for byte what the tiles give; wherever a copy cannot stand for the tiles
// (another map, colour, placement or viewport, feedback mode, a framebuffer or driver that
// cannot hold it) the tiles are drawn again, and a copy the window was covered for is taken
// again once it is uncovered. Faults are injected through the GL wrappers of GlFaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <GL/gl.h>

#include "Game/Game.h"
#include "Tessik.h"
#include "support/BuildAssetsTest.h"
#include "support/GameProbe.h"
#include "support/GlFaults.h"
#include "support/TestAssets.h"
#include "support/TestWindow.h"

namespace {

using testsupport::differingPixels;
using testsupport::glCalls;
using testsupport::glFaults;

// A frame of the ground alone, drawn once `before` has set its state.
std::vector<std::uint8_t> groundFrame(
    const Game& game, const std::function<void()>& before = [] {}) {
    testsupport::beginFrame();
    before();
    game.drawSol(20.0);
    return testsupport::readScreen();
}

// Paints every level of a sheet opaque black: from then on tiles drawn from it show black
// where a kept copy still shows the ground.
void blackOut(GLuint sheet) {
    glBindTexture(GL_TEXTURE_2D, sheet);
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0) break;
        std::vector<std::uint32_t> black(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void redScreen() { testsupport::fillScreen(1, 0, 0); }

// Each test starts with no fault set and no call counted, whatever the tests before it did.
class GroundFixture : public testsupport::BuildAssetsTest {
protected:
    void SetUp() override { testsupport::resetGlFaults(); }
};

class GroundTest : public GroundFixture {};

TEST_F(GroundTest, KeptCopyGivesTheTilesPixelsOverAnything) {
    Game game(1024.0, 768.0);
    const std::vector<std::uint8_t> tiles = groundFrame(game);
    blackOut(GameProbe::groundTexture(game));

    EXPECT_EQ(differingPixels(groundFrame(game), tiles), 0u);
    EXPECT_EQ(differingPixels(groundFrame(game, redScreen), tiles), 0u) << "the ground hides what lies under it";

    // Feedback records what is sent, so it gets the tiles: two triangles a cell.
    testsupport::beginFrame();
    EXPECT_EQ(testsupport::recordFeedback([&] { game.drawSol(20.0); }).polygons.size(), 2u * 768u);

    // The blacked-out sheet shows as soon as the tiles are drawn again.
    GameProbe::sol(game)[0][0] = GameProbe::sol(game)[0][0] == 4 ? 13 : 4;
    EXPECT_GT(differingPixels(groundFrame(game), tiles), 700000u);
}

// Through a translucent colour the ground shows what lies under it, which changes from frame
// to frame, so no copy is kept.
TEST_F(GroundTest, TranslucentColourShowsEachFramesBackground) {
    Game game(1024.0, 768.0);
    Game fresh(1024.0, 768.0);
    GameProbe::sol(fresh) = GameProbe::sol(game);
    const auto halfSeen = [] { glColor4d(1, 1, 1, 0.5); };
    groundFrame(game, [&] {
        redScreen();
        halfSeen();
    });
    EXPECT_EQ(differingPixels(groundFrame(game, halfSeen), groundFrame(fresh, halfSeen)), 0u);
}

TEST_F(GroundTest, KeptCopyLeavesTheDrawingStateAsTheTilesDo) {
    Game game(1024.0, 768.0);
    groundFrame(game);
    blackOut(GameProbe::groundTexture(game));
    testsupport::beginFrame();
    GLdouble projection[16], modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);

    game.drawSol(20.0);

    EXPECT_NE(testsupport::readPixel(500, 300)[0] | testsupport::readPixel(500, 300)[1], 0) << "the copy was drawn";
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint value = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    GLdouble after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]) << i;
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelView[i]) << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A change after the copy was taken, to the map or to the state the ground is drawn in.
struct Change {
    const char* name;
    void (*map)(std::vector<std::vector<int>>&);
    void (*before)();
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class GroundChange : public GroundFixture, public testing::WithParamInterface<Change> {};

// A game that kept a copy draws as a game drawing its first frame, from tiles, does.
TEST_P(GroundChange, GivesWhatTheTilesGive) {
    Game kept(1024.0, 768.0);
    const std::vector<std::uint8_t> unchanged = groundFrame(kept);
    Game fresh(1024.0, 768.0);
    GameProbe::sol(fresh) = GameProbe::sol(kept);
    if (GetParam().map) {
        GetParam().map(GameProbe::sol(kept));
        GetParam().map(GameProbe::sol(fresh));
    }

    const std::vector<std::uint8_t> want = groundFrame(fresh, GetParam().before);
    const std::vector<std::uint8_t> got = groundFrame(kept, GetParam().before);
    glViewport(0, 0, 1024, 768);
    EXPECT_GT(differingPixels(want, unchanged), 500u) << "the change shows";
    EXPECT_EQ(differingPixels(got, want), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GroundChange,
    testing::Values(Change{"AnotherTileInOneCell",
                           [](std::vector<std::vector<int>>& m) { m[20][9] = m[20][9] == 4 ? 13 : 4; }, [] {}},
                    Change{"TintedColour", nullptr, [] { glColor4d(0.5, 0.75, 1.0, 1.0); }},
                    Change{"TranslucentOverRed", nullptr,
                           [] {
                               redScreen();
                               glColor4d(1, 1, 1, 0.5);
                           }},
                    Change{"MovedAHalfCell", nullptr, [] { glTranslated(16.5, 0, 0); }},
                    Change{"SmallerViewportElsewhere", nullptr, [] { glViewport(200, 100, 512, 384); }}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

// An uncovering of the window, as SDL reports it.
struct Uncovering {
    const char* name;
    Uint8 type;
    Uint8 state;  // of an SDL_ACTIVEEVENT, which gains it
};

void PrintTo(const Uncovering& u, std::ostream* os) { *os << u.name; }

class GroundUncovered : public GroundFixture, public testing::WithParamInterface<Uncovering> {};

// Bad pixels read into the first copy (the window was partly covered or off-screen) last
// only until the window is uncovered: the next frame draws the tiles and copies them again.
TEST_P(GroundUncovered, LeavesNoBadPixelsOfTheFirstCopy) {
    Game game(1024.0, 768.0);
    glFaults().spoilNextCopy = true;
    const std::vector<std::uint8_t> tiles = groundFrame(game);
    const GLint* area = testsupport::kSpoiltArea;
    ASSERT_EQ(differingPixels(groundFrame(game), tiles), static_cast<std::size_t>(area[2] * area[3]))
        << "the spoilt copy shows";

    SDL_Event event{};
    event.type = GetParam().type;
    event.active.gain = 1;
    event.active.state = GetParam().state;
    LoopState loop;
    handleEvent(loop, game, event, nullptr);

    EXPECT_EQ(differingPixels(groundFrame(game), tiles), 0u);
    blackOut(GameProbe::groundTexture(game));
    EXPECT_EQ(differingPixels(groundFrame(game), tiles), 0u) << "a fresh copy is kept";
    EXPECT_EQ(glCalls("glCopyTexSubImage2D"), 2);
}

INSTANTIATE_TEST_SUITE_P(Uncoverings, GroundUncovered,
                         testing::Values(Uncovering{"Exposed", SDL_VIDEOEXPOSE, 0},
                                         Uncovering{"Restored", SDL_ACTIVEEVENT, SDL_APPACTIVE},
                                         Uncovering{"GivenTheFocus", SDL_ACTIVEEVENT, SDL_APPINPUTFOCUS}),
                         [](const testing::TestParamInfo<Uncovering>& info) { return info.param.name; });

// A driver short of memory refuses the copy's texture: the ground is drawn from its tiles on
// every frame, and the texture is not asked for again.
TEST_F(GroundTest, RefusedCopyStillShowsTheTiles) {
    glFaults().refuseEmptyTextures = true;
    Game game(1024.0, 768.0);
    const int allocations = glCalls("glTexImage2D");
    const std::vector<std::uint8_t> tiles = groundFrame(game);
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(differingPixels(groundFrame(game), tiles), 0u) << frame;
    EXPECT_EQ(glCalls("glTexImage2D") - allocations, 1);
    EXPECT_EQ(glCalls("glCopyTexSubImage2D"), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the refusal was read";
}

// The framebuffer as GL or SDL describes it: where an 8-bit copy may not give back what it
// holds, no copy is kept and every frame draws the tiles.
struct Framebuffer {
    const char* name;
    void (*fake)(testsupport::GlFaults&);
    bool kept;
};

void PrintTo(const Framebuffer& f, std::ostream* os) { *os << f.name; }

class GroundFramebuffer : public GroundFixture, public testing::WithParamInterface<Framebuffer> {};

TEST_P(GroundFramebuffer, KeepsACopyOnlyWhereItCanStand) {
    GetParam().fake(glFaults());
    Game game(1024.0, 768.0);
    const std::vector<std::uint8_t> tiles = groundFrame(game);
    blackOut(GameProbe::groundTexture(game));
    EXPECT_EQ(differingPixels(groundFrame(game), tiles) == 0, GetParam().kept) << "the copy drawn back";
    EXPECT_EQ(glCalls("glCopyTexSubImage2D"), GetParam().kept ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Framebuffers, GroundFramebuffer,
    testing::Values(Framebuffer{"AsTheWindowHasIt", [](testsupport::GlFaults&) {}, true},
                    Framebuffer{"SingleBuffered", [](testsupport::GlFaults& f) { f.doubleBuffer = 0; }, false},
                    Framebuffer{"TenBitsAChannel", [](testsupport::GlFaults& f) { f.redBits = 10; }, false},
                    Framebuffer{"Multisampled", [](testsupport::GlFaults& f) { f.sampleBuffers = 1; }, false}),
    [](const testing::TestParamInfo<Framebuffer>& info) { return info.param.name; });

// Dithering could move a pixel of a screen under 8 bits a channel off the value it was copied
// from: the copy's quad is drawn without it, and the caller's setting comes back.
TEST_F(GroundTest, CopyIsDrawnBackWithoutDithering) {
    Game game(1024.0, 768.0);
    groundFrame(game);
    testsupport::beginFrame();
    glEnable(GL_DITHER);
    glFaults().watchBegins = true;
    game.drawSol(20.0);
    glFaults().watchBegins = false;

    ASSERT_EQ(glFaults().begins.size(), 1u) << "one quad";
    EXPECT_EQ(glFaults().begins[0].first, glFaults().copiedInto) << "of the copy";
    EXPECT_FALSE(glFaults().begins[0].second) << "dithering on";
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
}

// Switched off, the ground is never kept: each frame draws the tiles, so a sheet blacked out
// after the first frame shows at once.
TEST_F(GroundTest, SwitchedOffDrawsTheTilesEveryFrame) {
    Game game(1024.0, 768.0, GroundCache::Copy::SwitchedOff);
    const std::vector<std::uint8_t> tiles = groundFrame(game);
    blackOut(GameProbe::groundTexture(game));
    EXPECT_GT(differingPixels(groundFrame(game), tiles), 700000u);
    EXPECT_EQ(glCalls("glCopyTexSubImage2D"), 0);
}

}
