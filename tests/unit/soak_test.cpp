// A long session: the in-process player plays game after game (restarted after each loss)
// until twenty waves have been played, with sound on the dummy driver and every 500th frame
// drawn. The player seldom loses before wave 15, so the first game is cut short in wave 6
// by emptying the tower: the session then also goes through the loss and a restart. In the sanitizer build this is where leaks and memory faults of long play show up;
// in every build the texture names and the resident memory must stay flat once warm.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "Game/Game.h"
#include "support/BuildAssetsTest.h"
#include "support/GameProbe.h"
#include "support/Player.h"
#include "support/TestResources.h"
#include "support/TestSound.h"
#include "support/TestWindow.h"

#ifdef __SANITIZE_ADDRESS__
// Freed memory waits in AddressSanitizer's quarantine before it is reused, 256 MiB of it by
// default: resident memory would grow until that is full whatever the game does. A small
// quarantine still catches a use after free of the last few megabytes freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif

namespace {

class SoakTest : public testsupport::BuildAssetsTest {};

// The session, with its checks.
void playTwentyWaves() {
    srand(11);
    Game game(1024.0, 768.0);
    testsupport::Player player(game, 11);

    int wavesPlayed = 0, losses = 0;
    bool wasBetween = false;
    long warmKiB = -1;
    int warmNames = -1;
    while (wavesPlayed < 20) {
        player.step();
        if (player.frames() % 500 == 0) {
            testsupport::beginFrame();
            game.draw(20.0, player.loop().coord_souris_x, player.loop().coord_souris_y);
            SDL_GL_SwapBuffers();
        }
        // Warm once the first game has seen every screen but the loss: every picture is
        // loaded, the containers have grown to a wave's size.
        if (warmKiB < 0 && game.getCurrentWave() == 2) {
            glFinish();
            warmKiB = testsupport::residentKiB();
            warmNames = testsupport::liveTextureNames();
        }
        // A wave is played once it is cleared or lost.
        if (game.getIsInBetwenWave() && !wasBetween) ++wavesPlayed;
        wasBetween = game.getIsInBetwenWave();
        if (losses == 0 && game.getCurrentWave() == 6 && game.isPlaying() && game.getTime() > 20) {
            Tower& tower = GameProbe::tower(game);
            tower.removeWater(tower.getWater());
        }
        if (game.hasLoos()) {
            ++wavesPlayed;
            ++losses;
            game.restart();
        }
        ASSERT_LT(player.frames(), 400000) << "the player stopped losing";
    }
    glFinish();
    const long endKiB = testsupport::residentKiB();
    const int endNames = testsupport::liveTextureNames();

    EXPECT_GE(losses, 1);
    EXPECT_GE(game.getCurrentWave(), 5u) << "the game after the restart went on for a few waves";
    ASSERT_GT(warmKiB, 0);
    EXPECT_EQ(endNames, warmNames) << "texture names made during play";
    // Allocator caches and the sanitizers' quarantine may still settle a little.
    EXPECT_LT(endKiB - warmKiB, 24 * 1024) << "resident memory went from " << warmKiB << " KiB to " << endKiB
                                           << " KiB over " << player.frames() << " frames";
    std::printf("%d waves, %d lost, %ld frames; resident %ld -> %ld KiB; %d texture names\n", wavesPlayed,
                losses, player.frames(), warmKiB, endKiB, endNames);
}

// The sounds are freed after the session whatever its checks found.
TEST_F(SoakTest, TwentyWavesOfPlayKeepTexturesAndMemoryFlat) { testsupport::withGameSounds(playTwentyWaves); }
}
