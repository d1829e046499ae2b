// The simulation step driven in-process with the main loop's fixed 0.02 s step: the
// between-waves sequence (payout, countdown, next wave), the loss, the release schedule,
// the collision pass and when the turrets may fire.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/GameProbe.h"
#include "support/TestSound.h"
#include "support/WindowTest.h"

namespace {

using testsupport::HeldMixer;

const double kStep = 0.02;

class SimulationTest : public testsupport::WindowTest {
protected:
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.update(kStep);
    }
    void leaveTitle() { game.setIsInTitleScreen(false); }
    Wave& wave() { return GameProbe::waves(game)[game.getCurrentWave()]; }
    std::vector<Ennemi>& released() { return wave().getEnnemisInGame(); }
    Tower& tower() { return GameProbe::tower(game); }

    // Plays the current wave to its end: every grunt is let in at once and shot dead;
    // returns once the frame in which the wave ends has run.
    void clearWave() {
        GameProbe::time(game) = static_cast<double>(wave().getEnnmisNumber());
        step();
        ASSERT_EQ(released().size(), wave().getEnnmisNumber());
        for (Ennemi& e : released()) e.removeHealth(100.0);
        for (int i = 0; i < 100 && !game.getIsInBetwenWave(); ++i) step();
        ASSERT_TRUE(game.getIsInBetwenWave());
    }

    // Frames until the next wave starts, at most `limit`; -1 when it does not.
    int framesUntilNextWave(int limit) {
        for (int k = 1; k <= limit; ++k) {
            step();
            if (!game.getIsInBetwenWave()) return k;
        }
        return -1;
    }

    Game game{1024.0, 768.0};
};

// One wave cleared with 60 units of pure water, followed frame by frame: the jingle at
// once, the linear drain into the gain between 2 and 4 s with a coin sound every 21st
// draining frame, the payout of about 1200 at 4 s, and without a click the countdown
// holding at 9.98 for good.
TEST_F(SimulationTest, AClearedWavePaysItsWaterAfterFourSecondsAndWaitsForTheClick) {
    HeldMixer mixer{&Game::son_good_job, &Game::son_coinsound, &Game::son_cashregister};
    ASSERT_TRUE(mixer.opened);

    leaveTitle();
    tower().removeWater(40.0);
    clearWave();
    EXPECT_EQ(Mix_GetChunk(8), Game::son_good_job);
    EXPECT_TRUE(Mix_Playing(8));
    EXPECT_EQ(Mix_Volume(8, -1), 50);
    EXPECT_DOUBLE_EQ(game.getTimeBeforeNextWave(), 15.0);
    EXPECT_DOUBLE_EQ(game.getWaterDepart(), 60.0);
    EXPECT_FALSE(game.isContinueToPlay());
    const double clockAtEnd = game.getTime();

    int payoutFrame = -1;
    int holdFrame = -1;
    for (int k = 1; k <= 2000; ++k) {
        const int before = game.getArgent();
        step();
        if (k == 150) {
            EXPECT_NEAR(tower().getPureWaterLeft(), 30.0, 0.7) << "halfway through the drain";
        }
        if (game.getArgent() != before) {
            EXPECT_EQ(payoutFrame, -1) << "paid twice";
            payoutFrame = k;
        }
        if (holdFrame < 0 && game.getTimeBeforeNextWave() <= 10.0) holdFrame = k;
    }
    EXPECT_GE(payoutFrame, 200);
    EXPECT_LE(payoutFrame, 202);
    EXPECT_NEAR(game.getArgentGain(), 1200.0, 1.0);
    EXPECT_EQ(game.getArgent(), static_cast<int>(2000 + game.getArgentGain()));
    EXPECT_EQ(HeldMixer::plays(Game::son_cashregister), 1);
    EXPECT_EQ(HeldMixer::plays(Game::son_coinsound), 4);

    EXPECT_NEAR(game.getTime() - clockAtEnd, 2000 * kStep, 1e-6) << "the wave clock runs between waves";
    EXPECT_EQ(holdFrame, 251);
    EXPECT_NEAR(game.getTimeBeforeNextWave(), 9.98, 1e-9);
    EXPECT_TRUE(game.getIsInBetwenWave());
    EXPECT_EQ(game.getCurrentWave(), 0u);
    EXPECT_EQ(game.getWaves().size(), 1u);
}

// A wave ending with no pure water at all (an empty roster ends in the grace second)
// earns nothing and rings no coins.
TEST_F(SimulationTest, AWaveClearedWithNoWaterEarnsNothing) {
    HeldMixer mixer{&Game::son_coinsound, &Game::son_pourwater};
    ASSERT_TRUE(mixer.opened);

    GameProbe::waves(game)[0] = Wave(1.0);
    tower().removeWater(100.0);
    leaveTitle();
    step();
    ASSERT_TRUE(game.getIsInBetwenWave());
    ASSERT_FALSE(game.hasLoos());
    step(400);

    EXPECT_EQ(game.getArgent(), 2000);
    EXPECT_EQ(game.getArgentGain(), 0.0);
    EXPECT_EQ(GameProbe::tempsSon(game), 0);
    EXPECT_EQ(HeldMixer::plays(Game::son_coinsound), 0);
    EXPECT_EQ(HeldMixer::plays(Game::son_pourwater), 0);
    EXPECT_TRUE(GameProbe::finalWaterLeft(game)) << "the payout of nothing still happens";
}

// The click lets the countdown run through; without it the game waits at 9.98. The wave
// that follows starts with a full, clean tower and three grunts.
TEST_F(SimulationTest, TheNextWaveStartsFifteenSecondsAfterTheEndOrTenAfterALateClick) {
    struct Case {
        int clickFrame;     // frames after the end of the wave, -1: never
        int expectedStart;  // frames after the end of the wave, -1: never
    };
    const Case cases[] = {
        {0, 751}, {100, 751}, {249, 751}, {300, 800}, {1000, 1500}, {-1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickFrame);
        game.restart();
        leaveTitle();
        tower().removeWater(40.0);
        tower().addPollution(20.0);
        clearWave();

        int start = -1;
        for (int k = 1; k <= 2000 && start < 0; ++k) {
            if (k - 1 == c.clickFrame) game.setContinueToPlay(true);
            step();
            if (!game.getIsInBetwenWave()) start = k;
        }
        if (c.expectedStart < 0) {
            EXPECT_EQ(start, -1);
            EXPECT_NEAR(game.getTimeBeforeNextWave(), 9.98, 1e-9);
            continue;
        }
        EXPECT_NEAR(start, c.expectedStart, 1);
        EXPECT_EQ(game.getCurrentWave(), 1u);
        ASSERT_EQ(game.getWaves().size(), 2u);
        EXPECT_EQ(wave().getEnnmisNumber(), 3u);
        EXPECT_TRUE(released().empty());
        EXPECT_DOUBLE_EQ(tower().getWater(), tower().getCapacity());
        EXPECT_EQ(tower().getPollution(), 0.0);
        EXPECT_FALSE(GameProbe::finalWaterLeft(game));
        EXPECT_NEAR(game.getTime(), kStep, 1e-12) << "the wave clock starts again";
        EXPECT_TRUE(game.isPlaying());
    }
}

// However empty the tower, the game is not lost while the wave is at most one second old,
// neither in the first wave nor in a later one.
TEST_F(SimulationTest, NoLossInTheFirstSecondOfAWave) {
    for (const bool laterWave : {false, true}) {
        SCOPED_TRACE(laterWave ? "wave 1" : "wave 0");
        game.restart();
        leaveTitle();
        if (laterWave) {
            clearWave();
            game.setContinueToPlay(true);
            ASSERT_GT(framesUntilNextWave(1000), 0);
        }
        tower().removeWater(tower().getWater());
        int lostAt = -1;
        for (int k = 1; k <= 60 && lostAt < 0; ++k) {
            const double clock = game.getTime();
            step();
            if (game.hasLoos()) {
                lostAt = k;
                EXPECT_GT(clock, 1.0);
            }
        }
        EXPECT_GE(lostAt, 50);
        EXPECT_LE(lostAt, 52);
    }
}

// The game is lost below one unit of pure water, not at it: exactly 1.0 left, alone or beside
// polluted water, plays on; the largest amount below it loses at once.
TEST_F(SimulationTest, LostBelowOneUnitOfPureWaterNotAtIt) {
    const struct {
        const char* name;
        double water;
        double pollution;
        bool lost;
    } cases[] = {
        {"exactly one unit", 1.0, 0.0, false},
        {"exactly one unit beside ten polluted", 11.0, 10.0, false},
        {"the largest double below one", 1.0, std::ldexp(1.0, -53), true},
        {"a thousandth below one", 11.0, 10.001, true},
        {"nothing", 0.0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.restart();
        leaveTitle();
        GameProbe::time(game) = 2.0;
        tower().removeWater(tower().getWater() - c.water);
        tower().addPollution(c.pollution);
        ASSERT_EQ(tower().getPureWaterLeft() < 1.0, c.lost) << tower().getPureWaterLeft();
        step();
        EXPECT_EQ(game.hasLoos(), c.lost);
        step(50);
        EXPECT_EQ(game.hasLoos(), c.lost);
    }
}

// Shots draw whole units: the shot that leaves exactly one unit plays on, the next one,
// which the tower still allows, loses the game in its own frame.
TEST_F(SimulationTest, TheShotThatLeavesOneUnitPlaysOnTheNextLoses) {
    game.poserTourelle(608, 352);
    leaveTitle();
    GameProbe::time(game) = 2.0;
    tower().removeWater(tower().getWater() - 2.0);
    std::vector<double> waterAfterShot;
    for (int k = 1; k <= 60 && !game.hasLoos(); ++k) {
        const double before = tower().getWater();
        game.shoot(Vecteur2D(608.0, 500.0));
        step();
        if (tower().getWater() != before) waterAfterShot.push_back(tower().getWater());
        EXPECT_EQ(game.hasLoos(), tower().getWater() < 1.0) << "frame " << k;
    }
    EXPECT_EQ(waterAfterShot, (std::vector<double>{1.0, 0.0}));
    EXPECT_TRUE(game.hasLoos());
}

// A grunt that pollutes the tower below one unit and is the last of its wave: the loss
// is tested first and wins; the game-over jingle, not the wave-won one, takes channel 8.
TEST_F(SimulationTest, LossAndWaveEndInTheSameFrameIsALoss) {
    HeldMixer mixer{&Game::son_good_job, &Game::son_defeat};
    ASSERT_TRUE(mixer.opened);

    leaveTitle();
    GameProbe::time(game) = 1.0;
    step();
    ASSERT_EQ(released().size(), 1u);
    tower().removeWater(89.5);
    Ennemi& grunt = released()[0];
    grunt.setPosition(Vecteur2D(tower().getPos()[0] + 50.1, tower().getPos()[1]));
    step();
    ASSERT_FALSE(grunt.getIsActivate()) << "the grunt reached the tower";
    ASSERT_TRUE(wave().isFinish());

    EXPECT_TRUE(game.hasLoos());
    EXPECT_FALSE(game.getIsInBetwenWave());
    EXPECT_EQ(Mix_GetChunk(8), Game::son_defeat);
    EXPECT_EQ(Mix_Volume(8, -1), 50);
    EXPECT_EQ(HeldMixer::plays(Game::son_good_job), 0);
    step(1000);
    EXPECT_FALSE(game.getIsInBetwenWave());
    EXPECT_EQ(game.getArgent(), 2000);
}

// Once lost the wave clock stands still and the loss clock runs, from 0 after a restart.
TEST_F(SimulationTest, TimeStopsWhenLostAndTheLossClockRuns) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        leaveTitle();
        step(60);
        tower().removeWater(tower().getWater());
        step();
        ASSERT_TRUE(game.hasLoos());
        const double stopped = game.getTime();
        EXPECT_NEAR(game.getTimeLoos(), kStep, 1e-12);
        step(100);
        EXPECT_EQ(game.getTime(), stopped);
        EXPECT_NEAR(game.getTimeLoos(), 101 * kStep, 1e-9);
        game.restart();
        EXPECT_EQ(game.getTimeLoos(), 0.0);
    }
}

// A turret within range of the aimed point fires only while the game is playing: not on
// the title screen, not between waves and not after the loss (with water to spare).
TEST_F(SimulationTest, TurretsFireOnlyWhilePlaying) {
    enum class State { Title, Playing, BetweenWaves, Lost };
    for (const State state : {State::Title, State::Playing, State::BetweenWaves, State::Lost}) {
        SCOPED_TRACE(static_cast<int>(state));
        game.restart();
        game.poserTourelle(608, 352);
        ASSERT_EQ(game.getWeapons().size(), 1u);
        switch (state) {
            case State::Title:
                break;
            case State::Playing:
                leaveTitle();
                break;
            case State::BetweenWaves:
                GameProbe::waves(game)[0] = Wave(1.0);
                leaveTitle();
                step();
                ASSERT_TRUE(game.getIsInBetwenWave());
                break;
            case State::Lost:
                leaveTitle();
                step(60);
                tower().removeWater(tower().getWater());
                step();
                ASSERT_TRUE(game.hasLoos());
                tower().refil(tower().getCapacity());
                break;
        }
        const double water = tower().getWater();
        std::size_t beams = 0;
        for (int k = 0; k < 100; ++k) {
            game.shoot(Vecteur2D(608.0, 500.0));
            step();
            beams = std::max(beams, game.getWeapons()[0]->getBeams().size());
        }
        if (state == State::Playing) {
            EXPECT_EQ(beams, 2u) << "one shot per second of cooldown, each beam flying 3.75 s";
            EXPECT_DOUBLE_EQ(tower().getWater(), water - 2.0);
        } else {
            EXPECT_EQ(beams, 0u);
            EXPECT_DOUBLE_EQ(tower().getWater(), water);
            EXPECT_EQ(game.getWeapons()[0]->getCooldown(), 0.0);
        }
    }
}

// Grunts are let in one per second of the wave clock, only while playing; the clock runs
// behind the title screen, so leaving it late lets every overdue grunt in at once. Each
// enters at a point of the rectangle 30 px outside the window.
TEST_F(SimulationTest, GruntsAreReleasedOnePerSecondWhilePlayingAndCatchUp) {
    auto onEntryRectangle = [](const Vecteur2D& p) {
        const double x = p[0], y = p[1];
        return ((x == -30.0 || x == 1054.0) && 0.0 <= y && y < 1024.0) ||
               ((y == -30.0 || y == 798.0) && 0.0 <= x && x < 768.0);
    };
    auto fiveGrunts = [this] {
        Wave w(1.0);
        w.addEnnemi(standardGrunt(), 5);
        GameProbe::waves(game)[0] = w;
    };

    // Playing from the first frame: one more grunt each second.
    fiveGrunts();
    leaveTitle();
    const struct { int frame; std::size_t released; } schedule[] = {
        {49, 0}, {52, 1}, {99, 1}, {102, 2}, {149, 2}, {152, 3}, {260, 5}, {400, 5},
    };
    int frame = 0;
    for (const auto& s : schedule) {
        while (frame < s.frame) {
            const std::size_t before = released().size();
            step();
            ++frame;
            for (std::size_t i = before; i < released().size(); ++i) {
                EXPECT_TRUE(onEntryRectangle(released()[i].getPos())) << released()[i].getPos();
                EXPECT_EQ(released()[i].getName(), "test Dummy 1");
                EXPECT_EQ(released()[i].getHealth(), 100.0);
            }
        }
        EXPECT_EQ(released().size(), s.released) << "after frame " << s.frame;
    }

    // 3.5 s on the title screen: nobody comes, then three at once.
    game.restart();
    fiveGrunts();
    step(175);
    EXPECT_TRUE(released().empty());
    leaveTitle();
    step();
    EXPECT_EQ(released().size(), 3u);
    step(30);
    EXPECT_EQ(released().size(), 4u);

    // Lost behind the title screen: leaving it lets nobody in.
    game.restart();
    fiveGrunts();
    tower().removeWater(tower().getWater());
    step(175);
    ASSERT_TRUE(game.hasLoos());
    leaveTitle();
    step(200);
    EXPECT_TRUE(released().empty());
}

// Only the touching pairs of solid, active entities are dispatched, once per frame in each
// direction: every grunt closer than 50 px (20 + 30) to the tower pollutes it by 10 and
// goes inactive, the others walk on, wherever they are on or off the map.
TEST_F(SimulationTest, TheCollisionPassDispatchesExactlyTheTouchingPairs) {
    // Alone, the tower touches nothing: frames on end change nothing.
    step(500);
    EXPECT_EQ(tower().getWater(), 100.0);
    EXPECT_EQ(tower().getPollution(), 0.0);

    const double distances[] = {0.0, 10.0, 30.0, 49.7, 50.5, 60.0, 200.0, 5000.0, 1.0e6};
    const double angles[] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    Wave w(0.0);
    w.addEnnemi(standardGrunt(), 9);
    GameProbe::waves(game)[0] = w;
    leaveTitle();
    step();
    ASSERT_EQ(released().size(), 9u);
    const Vecteur2D centre = tower().getPos();
    for (std::size_t i = 0; i < 9; ++i)
        released()[i].setPosition(Vecteur2D(centre[0] + distances[i] * std::cos(angles[i]),
                                            centre[1] + distances[i] * std::sin(angles[i])));

    step();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(released()[i].getIsActivate(), distances[i] >= 50.0) << "grunt at " << distances[i];
    EXPECT_DOUBLE_EQ(tower().getPollution(), 40.0);
    step();
    EXPECT_DOUBLE_EQ(tower().getPollution(), 40.0) << "an inactive grunt touches nothing";
}

// A beam that reaches a grunt takes 50 health off it once and splashes; the splash that
// lingers on the grunt does no further harm.
TEST_F(SimulationTest, ABeamHitsAGruntOnceAndSplashes) {
    Wave w(0.0);
    w.addEnnemi(standardGrunt(), 1);
    GameProbe::waves(game)[0] = w;
    game.poserTourelle(608, 352);
    leaveTitle();
    step();
    ASSERT_EQ(released().size(), 1u);
    released()[0].setPosition(Vecteur2D(608.0, 500.0));

    game.shoot(Vecteur2D(608.0, 500.0));
    const Weapon& turret = *game.getWeapons()[0];
    ASSERT_EQ(turret.getBeams().size(), 1u);
    int hitFrame = -1;
    for (int k = 1; k <= 150 && hitFrame < 0; ++k) {
        step();
        if (released()[0].getHealth() < 100.0) hitFrame = k;
    }
    ASSERT_GT(hitFrame, 0) << "the beam reached the grunt";
    EXPECT_EQ(released()[0].getHealth(), 50.0);
    ASSERT_EQ(turret.getBeams().size(), 1u);
    EXPECT_TRUE(turret.getBeams()[0]->getExplose());
    step(100);
    EXPECT_EQ(released()[0].getHealth(), 50.0);
    EXPECT_TRUE(released()[0].getIsActivate());
    EXPECT_TRUE(turret.getBeams().empty()) << "the turret dropped the finished beam";
}

// A turret joins the game as a copy: the caller keeps its own, in both forms.
TEST_F(SimulationTest, AddWeaponStoresACopy) {
    Weapon mine = standardTurret(Vecteur2D(608.0, 352.0));
    game.addWeapon(mine);
    game.addWeapon(&mine);
    ASSERT_EQ(game.getWeapons().size(), 2u);
    for (const Weapon* w : game.getWeapons()) {
        EXPECT_NE(w, &mine);
        EXPECT_EQ(w->getPos()[0], 608.0);
        EXPECT_EQ(w->getRadius(), 300.0);
    }
    EXPECT_NE(game.getWeapons()[0], game.getWeapons()[1]);
    EXPECT_EQ(game.getArgent(), 2000) << "only the shop charges";

    // The game's turrets fire; the caller's one does not take part.
    leaveTitle();
    game.shoot(Vecteur2D(608.0, 500.0));
    EXPECT_TRUE(mine.getBeams().empty());
    EXPECT_EQ(tower().getWater(), 98.0);
}

}
