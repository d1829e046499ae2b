// The entry function's ways out, each played on the real game with the wrappers' records
// fresh: once SDL_Quit has taken the OpenGL context away no GL call is made, and the ground's
// copy is freed while the context still exists. The wrappers of GlFaults see the game's calls
// where its code makes them, so a run also shows that they do on the SDL runtime it loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "StartUp.h"
#include "Tessik.h"
#include "support/GlFaults.h"
#include "support/TestEvents.h"
#include "support/TestWindow.h"

namespace {

using testsupport::glCalls;
using testsupport::GlFaults;
using testsupport::glFaults;

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.type = SDL_QUIT;
    return e;
}

// A key leaves the title screen; the ground is drawn and kept on the next frames, then
// `last` comes on the fifth.
void playThen(GlFaults& faults, const SDL_Event& last) {
    faults.script = {{testsupport::keyDown(SDLK_RETURN)}, {}, {}, {}, {last}};
}

struct WayOut {
    const char* name;
    void (*arrange)(GlFaults&);
    int status;   // runGame's
    bool played;  // the window opened and the ground was drawn
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class ExitTest : public testing::TestWithParam<WayOut> {
protected:
    void SetUp() override {
        testsupport::resetGlFaults();
        if (const char* dir = std::getenv("QUOLT_ASSETS_DIR")) {
            ASSERT_EQ(chdir(dir), 0) << dir;
        }
    }
};

std::string joined(const std::vector<std::string>& calls) {
    std::string all;
    for (const std::string& call : calls) all += call + " ";
    return all;
}

TEST_P(ExitTest, MakesNoGlCallAfterSdlQuit) {
    GetParam().arrange(glFaults());
    EXPECT_EQ(runGame(GroundCache::Copy::Kept), GetParam().status);

    EXPECT_TRUE(glFaults().callsAfterQuit.empty()) << joined(glFaults().callsAfterQuit);
    if (GetParam().played) {
        EXPECT_GE(glFaults().frames, 4);
        EXPECT_GE(glCalls("glCopyTexSubImage2D"), 1) << "the ground was kept, and the wrappers saw it";
        EXPECT_TRUE(glFaults().copyDeletedBeforeQuit);
    } else {
        EXPECT_EQ(glCalls("glBegin"), 0);
    }
    // The catch-all leaves SDL running; the process ends tidily all the same.
    freeSounds();
    Mix_CloseAudio();
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, ExitTest,
    testing::Values(WayOut{"Escape", [](GlFaults& f) { playThen(f, testsupport::keyDown(SDLK_ESCAPE)); }, 0, true},
                    WayOut{"WindowClosed", [](GlFaults& f) { playThen(f, quitEvent()); }, 0, true},
                    WayOut{"ExceptionWhilePlaying",
                           [](GlFaults& f) {
                               playThen(f, quitEvent());
                               f.throwAtFrame = 4;
                           },
                           0, true},
                    WayOut{"WindowRefused", [](GlFaults& f) { f.refuseVideoMode = true; }, 1, false},
                    WayOut{"NoAssets", [](GlFaults&) { ASSERT_EQ(chdir(testsupport::tempDir().c_str()), 0); }, 1,
                           false}),
    [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// The reasons not to start, in the order a player needs them: the first that holds is told,
// with the screen's depth named where SDL could read it. "Refused" is SDL's reason for a
// refused window, null while the window is not tried.
TEST(StartUpRefusals, TellsTheFirstReasonThatHolds) {
    const std::string prefix = "Quolt Defense INC. cannot open its window (";
    const std::string desktop = "It needs a graphical desktop: check that DISPLAY names a running X server.\n";
    const std::string screen = "It needs a screen of 15 to 24 bits of colour, unlike this";
    const std::string toDepth = ": set the display to 24-bit colour.\n";
    struct Case {
        const char* name;
        bool assets;
        const char* driver;
        bool unseen, desktop;
        int depth;
        bool classic;
        const char* refused;
        std::string message;
    };
    const Case cases[] = {
        {"all there, window not tried yet", true, "x11", false, true, 24, true, nullptr, ""},
        {"no Assets, no display", false, "offscreen", true, false, 24, false, nullptr,
         "Quolt Defense INC. cannot find its pictures and sounds in ./Assets (/home/player/Assets). Start it with "
         "the quolt-defense launcher, with scripts/play, or from the folder that holds Assets/.\n"},
        {"no display, on a deep screen", true, "offscreen", true, false, 30, true, nullptr,
         prefix + "no display; SDL fell back to its invisible offscreen video driver). " + desktop},
        {"classic SDL, 30 bits", true, "x11", false, true, 30, true, nullptr,
         prefix + "SDL 1.2.15 cannot open a window on a 30-bit screen). " + screen + " 30-bit one" + toDepth},
        {"sdl12-compat, 30 bits: the window is tried", true, "x11", false, true, 30, false, nullptr, ""},
        {"refused at 8 bits", true, "x11", false, true, 8, true, "Couldn't find matching GLX visual",
         prefix + "Couldn't find matching GLX visual). " + screen + " 8-bit one" + toDepth},
        {"refused at a depth SDL cannot read", true, "x11", false, true, 0, false, "GLX is not supported",
         prefix + "GLX is not supported). " + screen + " one" + toDepth},
        {"refused at 24 bits", true, "x11", false, true, 24, true, "OpenGL not available",
         prefix + "OpenGL not available). " + desktop},
        {"refused at 8 bits in a terminal", true, "caca", false, false, 8, true, "OpenGL not available",
         prefix + "OpenGL not available). " + desktop},
    };
    for (const Case& c : cases) {
        Surroundings here;
        here.assets = c.assets;
        here.assetsFolder = "/home/player/Assets";
        here.videoDriver = c.driver;
        here.unseen = c.unseen;
        here.desktop = c.desktop;
        here.depth = c.depth;
        here.sdl = "SDL 1.2.15";
        here.classicSdl = c.classic;
        here.windowRefused = c.refused != nullptr;
        here.windowError = c.refused ? c.refused : "";
        EXPECT_EQ(refusal(here), c.message) << c.name;
    }
}
}
