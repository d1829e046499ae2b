// The game object's lifecycle: what a new game holds, what a restart keeps and resets,
// and which states count as playing.

#include <vector>

#include <gtest/gtest.h>

#include "Entity/Ennemi.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/GameProbe.h"
#include "support/WindowTest.h"

namespace {

const double kStep = 0.02;

class GameLifecycleTest : public testsupport::WindowTest {
protected:
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.update(kStep);
    }
    Wave& wave() { return GameProbe::waves(game)[game.getCurrentWave()]; }
    Tower& tower() { return GameProbe::tower(game); }

    // The grunts of the current wave are let in at once and shot dead; returns once the
    // frame in which the wave ends has run.
    void clearWave() {
        GameProbe::time(game) = static_cast<double>(wave().getEnnmisNumber());
        step();
        for (Ennemi& e : wave().getEnnemisInGame()) e.removeHealth(100.0);
        for (int i = 0; i < 100 && !game.getIsInBetwenWave(); ++i) step();
        ASSERT_TRUE(game.getIsInBetwenWave());
    }

    // The state a restart must bring back, whatever came before.
    void expectNewGame() {
        EXPECT_TRUE(game.getIsInTitleScreen());
        EXPECT_FALSE(game.getIsInBetwenWave());
        EXPECT_FALSE(game.hasLoos());
        EXPECT_FALSE(game.isPlaying());
        EXPECT_FALSE(game.tourelleActivite());
        EXPECT_EQ(game.getArgent(), 2000);
        EXPECT_TRUE(game.getWeapons().empty());
        EXPECT_EQ(game.getCurrentWave(), 0u);
        ASSERT_EQ(game.getWaves().size(), 1u);
        EXPECT_EQ(game.getWaves()[0].getEnnmisNumber(), 1u);
        EXPECT_TRUE(game.getWaves()[0].getEnnemisInGame().empty());
        EXPECT_EQ(game.getTime(), 0.0);
        EXPECT_EQ(game.getTimeLoos(), 0.0);
        EXPECT_EQ(game.getArgentGain(), 0.0);
        EXPECT_EQ(game.getWaterDepart(), 0.0);
        EXPECT_FALSE(GameProbe::finalWaterLeft(game));
        EXPECT_EQ(tower().getWater(), tower().getCapacity());
        EXPECT_EQ(tower().getCapacity(), 100.0);
        EXPECT_EQ(tower().getPollution(), 0.0);
        EXPECT_EQ(tower().getPos()[0], 512.0);
        EXPECT_EQ(tower().getPos()[1], 352.0);
    }

    Game game{1024.0, 768.0};
};

TEST_F(GameLifecycleTest, ANewGameShowsTheTitleWithOneGruntAndTwoThousand) {
    expectNewGame();
    EXPECT_TRUE(game.isContinueToPlay());
    ASSERT_EQ(game.getSol().size(), 32u);
    for (const std::vector<int>& column : game.getSol()) EXPECT_EQ(column.size(), 24u);

    // The one grunt of the first wave is the standard one, let in after one second.
    game.setIsInTitleScreen(false);
    step(52);
    ASSERT_EQ(wave().getEnnemisInGame().size(), 1u);
    const Ennemi& grunt = wave().getEnnemisInGame()[0];
    EXPECT_EQ(grunt.getName(), "test Dummy 1");
    EXPECT_EQ(grunt.getHealth(), 100.0);
    EXPECT_EQ(grunt.getPolution(), 10.0);
    EXPECT_EQ(grunt.getCollideBoxWidth(), 20.0);
    EXPECT_EQ(grunt.getCollideBoxHeigth(), 20.0);
}

// Restart from every kind of moment: money spent or earned, turrets on the map, the tower
// polluted, the countdown running, the game lost. The map stays, the rest is new.
TEST_F(GameLifecycleTest, RestartKeepsTheMapAndStartsANewGame) {
    enum class Moment { Spent, Earned, MidCountdown, Lost };
    const std::vector<std::vector<int>> map = game.getSol();
    for (const Moment moment : {Moment::Spent, Moment::Earned, Moment::MidCountdown, Moment::Lost}) {
        SCOPED_TRACE(static_cast<int>(moment));
        game.setIsInTitleScreen(false);
        game.activeTourelle();
        switch (moment) {
            case Moment::Spent:
                game.poserTourelle(608, 352);
                game.poserTourelle(416, 352);
                ASSERT_EQ(game.getArgent(), 0);
                tower().addPollution(30.0);
                step(100);
                break;
            case Moment::Earned:
                GameProbe::argent(game) = 123456;
                tower().removeWater(50.0);
                break;
            case Moment::MidCountdown:
                game.poserTourelle(608, 352);
                clearWave();
                step(120);
                ASSERT_TRUE(game.getIsInBetwenWave());
                ASSERT_GT(game.getArgentGain(), 0.0);
                ASSERT_GT(game.getTimeBeforeNextWave(), 0.0);
                ASSERT_LT(game.getTimeBeforeNextWave(), TIME_BETTWENN_WAVE);
                break;
            case Moment::Lost:
                step(60);
                tower().addPollution(50.0);
                tower().removeWater(50.0);
                step();
                ASSERT_TRUE(game.hasLoos());
                step(30);
                break;
        }
        // The countdown is left as it was: 0 before the first wave end, then wherever the
        // restart in the middle of the countdown stopped it.
        const double countdown = game.getTimeBeforeNextWave();
        game.restart();
        expectNewGame();
        EXPECT_FALSE(game.isContinueToPlay());
        EXPECT_EQ(game.getSol(), map);
        EXPECT_EQ(game.getTimeBeforeNextWave(), countdown);
    }
}

// After a restart in the middle of a countdown the next wave end starts a full countdown
// again, with its payout.
TEST_F(GameLifecycleTest, TheCountdownStartsAgainFromFifteenAfterARestart) {
    game.setIsInTitleScreen(false);
    clearWave();
    step(300);
    ASSERT_NEAR(game.getTimeBeforeNextWave(), 9.98, 1e-9);
    game.restart();
    EXPECT_FALSE(game.getIsInBetwenWave());

    game.setIsInTitleScreen(false);
    clearWave();
    EXPECT_EQ(game.getTimeBeforeNextWave(), 15.0);
    EXPECT_FALSE(game.isContinueToPlay());
    step(250);
    EXPECT_GT(game.getArgent(), 2000) << "the payout of the new countdown";
}

// isPlaying along a whole game: false on the title, true in a wave, false between
// waves, true in the next wave, false once lost and on the title after the restart.
TEST_F(GameLifecycleTest, IsPlayingOnlyInAWaveOffTheTitleScreen) {
    auto expectState = [this](bool title, bool between, bool lost) {
        EXPECT_EQ(game.getIsInTitleScreen(), title);
        EXPECT_EQ(game.getIsInBetwenWave(), between);
        EXPECT_EQ(game.hasLoos(), lost);
        EXPECT_EQ(game.isPlaying(), !title && !between && !lost);
    };
    expectState(true, false, false);
    step(10);
    expectState(true, false, false);

    game.setIsInTitleScreen(false);
    step();
    expectState(false, false, false);

    clearWave();
    expectState(false, true, false);
    game.setContinueToPlay(true);
    step(760);
    expectState(false, false, false);

    // Back on the title screen in the middle of a wave: the wave goes on behind it.
    game.setIsInTitleScreen(true);
    expectState(true, false, false);
    game.setIsInTitleScreen(false);

    step(60);
    tower().removeWater(tower().getWater());
    step();
    expectState(false, false, true);
    step(100);
    expectState(false, false, true);

    game.restart();
    expectState(true, false, false);
}

}
