// The entry function's ways out, each played on the real game in a process of its own: once
// SDL_Quit has taken the OpenGL context away no GL call is made, and the ground's copy is
// freed while the context still exists. The wrappers of GlFaults see the game's calls where
// its code makes them, so a run also shows that they do on the SDL runtime it loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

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
    char name[] = "quolt-defense";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runGame(1, argv), GetParam().status);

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

}
