// How a test program ends: with SDL shut down the game's way, whatever its tests opened, so
// that no audio thread is left mixing while the exiting process unloads its libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include "Game/Game.h"
#include "Tessik.h"
#include "support/TestShutdown.h"
#include "support/TestSound.h"
#include "support/TestWindow.h"

namespace {

bool sdlDown() { return Mix_QuerySpec(nullptr, nullptr, nullptr) == 0 && SDL_WasInit(SDL_INIT_EVERYTHING) == 0; }

// The window, the mixer opened twice (as by a fixture that sets it up in every test), the
// game's sounds loaded, the title music and an effect playing.
TEST(ShutdownTest, EndsEverythingThatWasOpenedPlayingOrLoaded) {
    const char* dir = std::getenv("QUOLT_ASSETS_DIR");
    ASSERT_TRUE(dir) << "the unit tests run with QUOLT_ASSETS_DIR set to the build folder";
    ASSERT_EQ(chdir(dir), 0) << dir;
    testsupport::openWindow();
    setUpMixer();
    setUpMixer();
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 2) << Mix_GetError();
    loadSounds();
    ASSERT_TRUE(Game::son_start);
    ASSERT_TRUE(Game::son_coinsound);
    playTitleMusic();
    ASSERT_NE(Mix_PlayChannel(-1, Game::son_coinsound, -1), -1) << Mix_GetError();

    testsupport::shutDownSdl();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer is still open";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "an SDL subsystem is still up";
    EXPECT_FALSE(Game::son_start);
    EXPECT_FALSE(Game::son_coinsound);
    // Once more, as at exit after main has shut down: nothing left to do.
    testsupport::shutDownSdl();
    EXPECT_TRUE(sdlDown());
}

// Checked as the process exits. Registered during the test, it runs before the exit handler
// the window and the mixer registered, so only the program's main can have shut SDL down by
// then; the exit status tells ctest.
void failUnlessSdlIsDown() {
    if (sdlDown()) return;
    std::fprintf(stderr, "the test program reached its exit with SDL still open\n");
    std::_Exit(1);
}

TEST(ShutdownTest, TheProgramShutsSdlDownBeforeItExits) {
    testsupport::openWindow();
    ASSERT_TRUE(testsupport::openAudio()) << Mix_GetError();
    ASSERT_EQ(std::atexit(failUnlessSdlIsDown), 0);
}

}
