// The main loop's event handling, fed real SDL events, its frame pacing rule, and whole
// frames of the loop run on SDL's own event queue with a clock the test moves.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "Entity/Beam.h"
#include "Entity/Weapon.h"
#include "FrameClock.h"
#include "Game/Game.h"
#include "MainLoop.h"
#include "StartUp.h"
#include "Tessik.h"
#include "support/GameProbe.h"
#include "support/TestAssets.h"
#include "support/TestEvents.h"
#include "support/WindowTest.h"

namespace {

using testsupport::keyDown;
using testsupport::motion;
using testsupport::mouseButton;

SDL_Event press(Uint16 x, Uint16 y, Uint8 which = SDL_BUTTON_LEFT) { return mouseButton(SDL_MOUSEBUTTONDOWN, which, x, y); }
SDL_Event release(Uint8 which = SDL_BUTTON_LEFT) { return mouseButton(SDL_MOUSEBUTTONUP, which, 0, 0); }

// The turret icon, (960, 563) to (1024, 627) in drawing coordinates, in window coordinates.
const Uint16 kIconX = 990;
const Uint16 kIconY = 768 - 600;

// The loop's clock in a test: time moves only by the work the test says a frame took and
// by the waits the frames ask the loop for.
Uint32 g_now = 0xFFFFFF00u;  // wraps around during a run
Uint32 fakeTicks() { return g_now; }
const FrameClock kFakeClock{fakeTicks};

class LoopTest : public testsupport::WindowTest {
protected:
    // The start of a frame of the main loop.
    void newFrame() { state.gameStart = false; }
    // A frame that starts with a key pressed.
    void keyInNewFrame(SDLKey key) {
        newFrame();
        send(keyDown(key));
    }
    void send(const SDL_Event& e) { handleEvent(state, game, e, nullptr); }
    void send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) send(e);
    }
    void playing() {
        game.setIsInTitleScreen(false);
    }

    // One whole frame of the main loop that took `work` ms before its reading, with these
    // events waiting in SDL's queue, then the wait it asked for, as a loop waits it; returns
    // that wait.
    Uint32 runFrameWith(const std::vector<SDL_Event>& events, Uint32 work = 5) {
        SDL_Event stale;
        while (SDL_PollEvent(&stale)) {
        }
        for (SDL_Event e : events) SDL_PushEvent(&e);
        g_now += work;
        const Uint32 reading = g_now;
        const FrameOutcome outcome = runFrame(state, game, nullptr, 0, dernierTemps, kFakeClock);
        EXPECT_EQ(outcome.pace.reference, reading) << "the frame's reading, taken after its work";
        EXPECT_EQ(outcome.goOn, state.continuer);
        g_now += outcome.pace.wait;
        return outcome.pace.wait;
    }

    Game game{1024.0, 768.0};
    LoopState state;
    Uint32 dernierTemps = g_now;
};

TEST_F(LoopTest, SpaceLeavesTheTitleWithoutPausingAndPausesInALaterFrame) {
    keyInNewFrame(SDLK_SPACE);
    EXPECT_FALSE(game.getIsInTitleScreen());
    EXPECT_TRUE(state.gameStart);
    EXPECT_FALSE(state.pause);
    send(keyDown(SDLK_SPACE));
    EXPECT_FALSE(state.pause) << "the key that left the title still counts in its frame";

    keyInNewFrame(SDLK_SPACE);
    EXPECT_TRUE(state.pause);
    EXPECT_FALSE(state.gameStart);
    keyInNewFrame(SDLK_SPACE);
    EXPECT_FALSE(state.pause);
    EXPECT_TRUE(state.continuer);
}

TEST_F(LoopTest, AnyKeyOrButtonLeavesTheTitle) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool shoots;  // only the left button goes on as a normal click: here it starts shooting
    };
    const Case cases[] = {
        {"key a", keyDown(SDLK_a), false},
        {"return", keyDown(SDLK_RETURN), false},
        {"right button", press(100, 100, SDL_BUTTON_RIGHT), false},
        {"middle button", press(100, 100, SDL_BUTTON_MIDDLE), false},
        {"wheel", press(100, 100, SDL_BUTTON_WHEELUP), false},
        {"left button", press(100, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.restart();
        state = LoopState();
        newFrame();
        send(c.event);
        EXPECT_FALSE(game.getIsInTitleScreen());
        EXPECT_FALSE(state.pause);
        EXPECT_TRUE(state.continuer);
        EXPECT_EQ(state.clic, c.shoots);
    }

    // Other events leave the title screen alone, and a released key does nothing at all.
    game.restart();
    state = LoopState();
    SDL_Event keyUp = keyDown(SDLK_SPACE);
    keyUp.type = keyUp.key.type = SDL_KEYUP;
    keyUp.key.state = SDL_RELEASED;
    SDL_Event active{};
    active.type = SDL_ACTIVEEVENT;
    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    send(std::vector<SDL_Event>{motion(10, 10), release(), keyUp, active, expose});
    EXPECT_TRUE(game.getIsInTitleScreen());
    playing();
    newFrame();
    send(std::vector<SDL_Event>{keyUp, active, expose});
    EXPECT_FALSE(state.pause);
    EXPECT_TRUE(state.continuer);
    EXPECT_FALSE(state.clic);
}

// The left click that leaves the title screen is also an ordinary click: on the icon it
// starts placing a turret.
TEST_F(LoopTest, TheClickThatLeavesTheTitleIsHandledAsAClick) {
    newFrame();
    send(press(kIconX, kIconY));
    EXPECT_FALSE(game.getIsInTitleScreen());
    EXPECT_TRUE(game.tourelleActivite());
    EXPECT_FALSE(state.clic);
}

TEST_F(LoopTest, SpaceAfterARestartLeavesTheTitleWithoutPausing) {
    keyInNewFrame(SDLK_RETURN);
    keyInNewFrame(SDLK_r);
    ASSERT_TRUE(game.getIsInTitleScreen());
    keyInNewFrame(SDLK_SPACE);
    EXPECT_FALSE(game.getIsInTitleScreen());
    EXPECT_FALSE(state.pause);
}

TEST_F(LoopTest, RWhilePausedRestartsUnpausesAndShowsTheTitle) {
    playing();
    game.poserTourelle(608, 352);
    GameProbe::tower(game).addPollution(40.0);
    keyInNewFrame(SDLK_SPACE);
    ASSERT_TRUE(state.pause);

    keyInNewFrame(SDLK_r);
    EXPECT_FALSE(state.pause);
    EXPECT_TRUE(game.getIsInTitleScreen());
    EXPECT_EQ(game.getArgent(), 2000);
    EXPECT_TRUE(game.getWeapons().empty());
    EXPECT_EQ(game.getTower().getPollution(), 0.0);
    EXPECT_TRUE(state.continuer);

    // R on the title screen leaves it, then restarts back onto it.
    keyInNewFrame(SDLK_r);
    EXPECT_TRUE(game.getIsInTitleScreen());
    EXPECT_FALSE(state.pause);
}

// Clicks keep working while paused: the icon toggles placement mode and the next click on
// the map places the turret.
TEST_F(LoopTest, TheIconAndPlacementWorkWhilePaused) {
    playing();
    state.pause = true;
    send(press(kIconX, kIconY));
    EXPECT_TRUE(game.tourelleActivite());
    send(release());
    send(press(kIconX, kIconY));
    EXPECT_FALSE(game.tourelleActivite());
    send(release());
    EXPECT_FALSE(state.clic);

    send(press(kIconX, kIconY));
    send(release());
    send(press(608, 768 - 352));
    EXPECT_FALSE(game.tourelleActivite());
    EXPECT_FALSE(state.clic);
    ASSERT_EQ(game.getWeapons().size(), 1u);
    EXPECT_EQ(game.getWeapons()[0]->getPos()[0], 608.0);
    EXPECT_EQ(game.getWeapons()[0]->getPos()[1], 352.0);
    EXPECT_EQ(game.getArgent(), 1000);
    EXPECT_TRUE(state.pause);

    // A refused placement (on the tower) still ends placement mode.
    send(release());
    send(press(kIconX, kIconY));
    send(release());
    send(press(512, 768 - 352));
    EXPECT_FALSE(game.tourelleActivite());
    EXPECT_EQ(game.getWeapons().size(), 1u);
    EXPECT_FALSE(state.clic);
}

// A click off the icon (not placing) starts shooting; the button held keeps the click's
// point until the mouse moves; any release stops it.
TEST_F(LoopTest, ShootingStartsOffTheIconAndStopsOnAnyRelease) {
    playing();
    for (const Uint8 released : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT), Uint8(SDL_BUTTON_MIDDLE),
                                 Uint8(SDL_BUTTON_WHEELDOWN)}) {
        SCOPED_TRACE(static_cast<int>(released));
        send(press(300, 200));
        EXPECT_TRUE(state.clic);
        EXPECT_EQ(state.coord_souris_x, 300);
        EXPECT_EQ(state.coord_souris_y, 568);

        // Held: another left press, even on the icon, changes nothing.
        send(press(kIconX, kIconY));
        EXPECT_TRUE(state.clic);
        EXPECT_FALSE(game.tourelleActivite());
        EXPECT_EQ(state.coord_souris_x, 300);
        EXPECT_EQ(state.coord_souris_y, 568);

        // The aim follows the mouse.
        send(motion(400, 100));
        EXPECT_EQ(state.coord_souris_x, 400);
        EXPECT_EQ(state.coord_souris_y, 668);

        send(mouseButton(SDL_MOUSEBUTTONUP, released, 5, 5));
        EXPECT_FALSE(state.clic);
        EXPECT_EQ(state.coord_souris_x, 400) << "a release does not move the aim";
    }

    // Right and middle presses neither shoot nor place.
    send(press(300, 200, SDL_BUTTON_RIGHT));
    send(press(kIconX, kIconY, SDL_BUTTON_MIDDLE));
    EXPECT_FALSE(state.clic);
    EXPECT_FALSE(game.tourelleActivite());

    // While placing, a click on the map places instead of shooting.
    game.activeTourelle();
    send(press(300, 200));
    EXPECT_FALSE(state.clic);
    EXPECT_FALSE(game.tourelleActivite());
}

// Between waves the first left click lets the countdown run on; nothing undoes it.
TEST_F(LoopTest, BetweenWavesALeftClickContinues) {
    playing();
    send(press(300, 200));
    send(release());
    game.setContinueToPlay(false);
    send(press(300, 200));
    send(release());
    EXPECT_FALSE(game.isContinueToPlay()) << "only between waves";

    GameProbe::waves(game)[0] = Wave(1.0);
    game.update(0.02);
    ASSERT_TRUE(game.getIsInBetwenWave());
    ASSERT_FALSE(game.isContinueToPlay());

    send(press(300, 200, SDL_BUTTON_RIGHT));
    send(release(SDL_BUTTON_RIGHT));
    EXPECT_FALSE(game.isContinueToPlay()) << "the right button does not continue";

    for (int i = 0; i < 3; ++i) {
        send(press(300, 200));
        EXPECT_TRUE(game.isContinueToPlay());
        send(release());
        EXPECT_TRUE(game.isContinueToPlay());
        for (int k = 0; k < 100; ++k) game.update(0.02);
    }

    // Late in the countdown, held at 9.98, a click still continues.
    game.restart();
    playing();
    GameProbe::waves(game)[0] = Wave(1.0);
    for (int k = 0; k < 400; ++k) game.update(0.02);
    ASSERT_NEAR(game.getTimeBeforeNextWave(), 9.98, 1e-9);
    send(press(300, 200));
    send(release());
    EXPECT_TRUE(game.isContinueToPlay());
}

// SDL counts y from the top; the game draws with y up.
TEST_F(LoopTest, MouseYIsFlippedToDrawingCoordinates) {
    playing();
    struct Case {
        Uint16 y;
        int expected;
    };
    const Case cases[] = {{0, 768}, {767, 1}, {384, 384}, {168, 600}};
    for (const Case& c : cases) {
        send(motion(7, c.y));
        EXPECT_EQ(state.coord_souris_x, 7);
        EXPECT_EQ(state.coord_souris_y, c.expected) << "motion to " << c.y;
        send(press(9, c.y));
        EXPECT_EQ(state.coord_souris_x, 9);
        EXPECT_EQ(state.coord_souris_y, c.expected) << "press at " << c.y;
        send(release());
    }
}

TEST_F(LoopTest, EscapeAndClosingTheWindowEndTheLoop) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool ends;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"escape", keyDown(SDLK_ESCAPE), true},
        {"window closed", quit, true},
        {"key q", keyDown(SDLK_q), false},
        {"key p", keyDown(SDLK_p), false},
    };
    for (const bool onTitle : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (onTitle ? " on the title" : " while playing"));
            state = LoopState();
            game.setIsInTitleScreen(onTitle);
            newFrame();
            send(c.event);
            EXPECT_EQ(state.continuer, !c.ends);
            EXPECT_FALSE(state.pause);
        }
    }
    // Paused too.
    state = LoopState();
    state.pause = true;
    send(keyDown(SDLK_ESCAPE));
    EXPECT_FALSE(state.continuer);
}

// The pacing rule: the wait fills the rest of 20 ms, measured from the reference the last
// frame left, none once they are spent; the reading becomes the next reference. The tick
// counter may wrap around.
TEST(FramePacing, WaitsOutTheRestOfTheBudgetFromTheLastReference) {
    struct Case {
        Uint32 reading, previous, wait;
    };
    const Case cases[] = {
        {1025, 1000, 0},  {1020, 1000, 0},      {1019, 1000, 1},      {1005, 1000, 15},
        {1000, 1000, 20}, {3, 0xFFFFFFFEu, 15}, {10, 0xFFFFFFF0u, 0}, {0, 0xFFFFFFFFu, 19},
        {25, 0, 0},       {50, 25, 0},  // a slow frame never waits, and neither does the next
    };
    for (const Case& c : cases) {
        const FramePace pace = paceFrame(c.reading, c.previous);
        EXPECT_EQ(pace.wait, c.wait) << c.reading << " after " << c.previous;
        EXPECT_EQ(pace.reference, c.reading) << c.reading << " after " << c.previous;
    }
}

// With the reference taken before the wait, frames of w ms of work alternate between a
// wait of 20 - w ms and none: two frames take 20 + w ms. A slow frame is not caught up.
TEST(FramePacing, FramesAlternateBetweenWaitingAndNot) {
    struct Case {
        std::vector<Uint32> work;  // each frame's, before its reading
        std::vector<Uint32> waits;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {20, 0, 20, 0, 20, 0}},
        {{5, 5, 5, 5, 5, 5}, {15, 0, 15, 0, 15, 0}},
        {{12, 12, 12, 12, 12, 12}, {8, 0, 8, 0, 8, 0}},
        {{19, 19, 19, 19, 19, 19}, {1, 0, 1, 0, 1, 0}},
        {{5, 5, 45, 5, 5, 5}, {15, 0, 0, 15, 0, 15}},  // the 25 ms over budget are lost
        {{15, 2, 5, 5}, {5, 13, 2, 13}},               // uneven work can wait twice running
    };
    for (const Case& c : cases) {
        Uint32 clock = 0xFFFFFFE0u;  // wraps around during the run
        Uint32 reference = clock;
        std::vector<Uint32> waits;
        for (const Uint32 work : c.work) {
            clock += work;
            const FramePace pace = paceFrame(clock, reference);
            reference = pace.reference;
            clock += pace.wait;
            waits.push_back(pace.wait);
        }
        EXPECT_EQ(waits, c.waits) << "work " << ::testing::PrintToString(c.work);
    }
}

// The frame's own pacing: each frame measures from the reading the previous one took
// before its sleep, so frames of w ms of work alternate between sleeping 20 - w ms and not.
TEST_F(LoopTest, RunFramePacesFromTheReadingTakenBeforeTheSleep) {
    for (const Uint32 work : {Uint32(0), Uint32(5), Uint32(12), Uint32(19), Uint32(25)}) {
        SCOPED_TRACE(work);
        for (int frame = 0; frame < 6; ++frame) {
            const Uint32 want = work >= 20 || frame % 2 == 1 ? 0 : 20 - work;
            EXPECT_EQ(runFrameWith({}, work), want) << "frame " << frame;
        }
    }
}

// The desktop's loop, which paces the real game: between frames it waits at least what the
// frame asked for, on the tick counter the next frame reads and on the system's clock, and it
// returns once a frame says none follows, without that frame's wait (a minute here).
TEST(DesktopLoop, WaitsWhatEachFrameAskedAndEndsOnTheLast) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    const FrameClock clock = MainLoop::clock();
    std::vector<Uint32> ticks;
    std::vector<std::chrono::steady_clock::time_point> times;
    MainLoop::run([&] {
        ticks.push_back(clock.ticks());
        times.push_back(std::chrono::steady_clock::now());
        const bool goOn = ticks.size() < 3;
        return FrameOutcome{goOn, {goOn ? 20u : 60000u, ticks.back()}};
    });
    const auto end = std::chrono::steady_clock::now();
    ASSERT_EQ(ticks.size(), 3u);
    for (size_t frame = 1; frame < ticks.size(); ++frame) {
        EXPECT_GE(ticks[frame] - ticks[frame - 1], 20u) << "ms on the tick counter before frame " << frame;
        // SDL's sleep and the system's clock may each round to a millisecond their own way.
        const std::chrono::duration<double, std::milli> waited = times[frame] - times[frame - 1];
        EXPECT_GE(waited.count(), 19.0) << "ms on the system's clock before frame " << frame;
    }
    EXPECT_LT(end - times.back(), std::chrono::seconds(30)) << "the last frame's wait was waited";
}

// While paused the simulation stands still; the frame is still drawn and paced.
TEST_F(LoopTest, RunFrameStepsTheGameOnlyWhenNotPaused) {
    playing();
    runFrameWith({});
    EXPECT_DOUBLE_EQ(game.getTime(), 0.02);
    runFrameWith({keyDown(SDLK_SPACE)});
    ASSERT_TRUE(state.pause);
    EXPECT_DOUBLE_EQ(game.getTime(), 0.02) << "the frame that pauses does not step";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(runFrameWith({}, 5), i % 2 == 0 ? 15u : 0u);
    EXPECT_DOUBLE_EQ(game.getTime(), 0.02);
    runFrameWith({keyDown(SDLK_SPACE)});
    EXPECT_DOUBLE_EQ(game.getTime(), 0.04);
}

// A paused frame ends with the pause button over the game: one quad from (480, 352) to
// (544, 416) showing its whole picture; a frame that is not paused has no such quad.
TEST_F(LoopTest, APausedFrameEndsWithThePauseButton) {
    playing();
    auto lastQuad = [&] {
        const testsupport::Feedback drawn = testsupport::recordFeedback([&] { runFrameWith({}); });
        std::array<float, 8> box{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t p = drawn.polygons.size() - 2; p < drawn.polygons.size(); ++p)
            for (const testsupport::FeedbackVertex& v : drawn.polygons[p]) {
                box = {std::min(box[0], v.pos[0]), std::min(box[1], v.pos[1]), std::max(box[2], v.pos[0]),
                       std::max(box[3], v.pos[1]), std::min(box[4], v.tex[0]), std::min(box[5], v.tex[1]),
                       std::max(box[6], v.tex[0]), std::max(box[7], v.tex[1])};
            }
        return box;
    };
    const std::array<float, 8> button{480, 352, 544, 416, 0, 0, 1, 1};
    EXPECT_NE(lastQuad(), button);
    state.pause = true;
    const std::array<float, 8> paused = lastQuad();
    for (std::size_t i = 0; i < button.size(); ++i) EXPECT_NEAR(paused[i], button[i], 1e-3) << "value " << i;
}

// A held button shoots once a frame at the last mouse point of the frame, before the step,
// and only while the game is playing and not paused. The turret here has no cooldown, so
// every call of Game::shoot in range fires one beam.
TEST_F(LoopTest, RunFrameShootsOncePerFrameWhileHeldAndPlaying) {
    enum class Screen { Playing, Title, BetweenWaves, Lost, Paused };
    struct Case {
        const char* name;
        Screen screen;
        bool held;
        std::size_t beams;
    };
    const Case cases[] = {
        {"held while playing", Screen::Playing, true, 2},
        {"not held", Screen::Playing, false, 0},
        {"behind the title screen", Screen::Title, true, 0},
        {"between waves", Screen::BetweenWaves, true, 0},
        {"lost", Screen::Lost, true, 0},
        {"paused", Screen::Paused, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.restart();
        playing();
        state = LoopState();
        game.addWeapon(Weapon(Vecteur2D(300.0, 300.0), "", 1.0, 300.0, 300.0, 50.0, 0.0, 10.0, 10.0, 80.0));
        const Weapon& turret = *game.getWeapons()[0];
        std::vector<SDL_Event> first{motion(300, 768 - 500)};
        if (c.held) first.insert(first.begin(), press(300, 768 - 300));
        runFrameWith(first);
        ASSERT_EQ(state.clic, c.held);

        game.setIsInTitleScreen(c.screen == Screen::Title);
        GameProbe::isInBetwenWave(game) = c.screen == Screen::BetweenWaves;
        GameProbe::timeBeforeNextWave(game) = TIME_BETTWENN_WAVE;
        GameProbe::loos(game) = c.screen == Screen::Lost;
        state.pause = c.screen == Screen::Paused;
        const std::size_t before = turret.getBeams().size();
        for (int frame = 0; frame < 2; ++frame) runFrameWith({motion(600, 100), motion(300, 768 - 500)});
        ASSERT_EQ(turret.getBeams().size() - before, c.beams);

        if (c.beams > 0) {
            // The newest beam was fired this frame at (300, 500) and has flown one step.
            const Beam& newest = *turret.getBeams().back();
            EXPECT_NEAR(newest.getPos()[0], 300.0, 1e-9);
            EXPECT_NEAR(newest.getPos()[1], 301.6, 1e-9);
        }
    }
}

// Without a display SDL 2 falls back to drivers that draw into memory; the game refuses them
// unless the player named the driver in SDL_VIDEODRIVER (SDL 2 reads a comma-separated list).
TEST(VideoDriverCheck, RefusesUnseenDriversThePlayerDidNotAskFor) {
    struct Case {
        const char* driver;
        const char* asked;
        bool refused;
    };
    const Case cases[] = {
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},  {"evdev", nullptr, true},
        {"offscreen", "x11", true},        {"offscreen", "", true},   {"dummy", "dummyx", true},
        {"offscreen", "offscreen", false}, {"dummy", "DUMMY", false}, {"offscreen", "x11,offscreen", false},
        {"x11", nullptr, false},           {"caca", nullptr, false},  {"wayland", nullptr, false},
        {"KMSDRM", nullptr, false},        {"fbcon", "dummy", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unseenVideoDriver(c.driver, c.asked), c.refused)
            << c.driver << " asked " << (c.asked ? c.asked : "(unset)");
}
}
