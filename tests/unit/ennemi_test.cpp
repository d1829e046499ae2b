// The grunt: health and death, its timelines at the game's fixed 0.02 s step, its walk
// towards the tower and which way it faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Game/Game.h"
#include "support/TestSound.h"
#include "support/WindowTest.h"

namespace {

const double step = 0.02;

// The game's tower stands at (512, 352); a grunt's update reads it from the game.
class EnnemiTest : public testsupport::WindowTest {
protected:
    static Ennemi grunt(double x, double y) { return standardGrunt(Vecteur2D(x, y)); }
    // The standard grunt walking at another speed.
    static Ennemi walker(double x, double y, double speed) {
        return Ennemi(Vecteur2D(x, y), 100.0, speed, 10.0, 20.0, 20.0, "test Dummy 1");
    }
    // The game's water beam (damage 50).
    static Beam shot() {
        return Beam(10.0, 80.0, 300.0, Vecteur2D(0.0, 0.0), 50.0, 10.0, Vecteur2D(1.0, 0.0));
    }

    Game game{1024.0, 768.0};
};

TEST_F(EnnemiTest, TwoBeamsOfFiftyKillAHundredHealthGrunt) {
    const bool audio = testsupport::openAudio();
    testsupport::SilentSound explosion(Ennemi::son_explosion);
    testsupport::SilentSound growl(Ennemi::son_grunt);

    Ennemi g = grunt(100.0, 100.0);
    Beam first = shot();
    Beam second = shot();
    Beam third = shot();

    g.onCollideBeam(&first);
    EXPECT_EQ(g.getHealth(), 50.0);
    EXPECT_TRUE(g.isAlive());
    EXPECT_FALSE(g.getExplose());
    if (audio) {
        EXPECT_EQ(Mix_Playing(-1), 0);
    }

    g.onCollideBeam(&second);
    EXPECT_EQ(g.getHealth(), 0.0);
    EXPECT_FALSE(g.isAlive());
    EXPECT_TRUE(g.getExplose());
    EXPECT_TRUE(g.getIsActivate());
    EXPECT_TRUE(g.isSolide());
    if (audio) {
        EXPECT_EQ(Mix_Playing(-1), 2);
    }

    // A further fresh beam on the exploding grunt plays its death again.
    g.onCollideBeam(&third);
    EXPECT_EQ(g.getHealth(), -50.0);
    EXPECT_TRUE(g.getExplose());
    if (audio) {
        EXPECT_EQ(Mix_Playing(-1), 4);
    }
}

TEST_F(EnnemiTest, AnExplodedBeamDealsNoDamage) {
    Ennemi g = grunt(100.0, 100.0);
    Ennemi other = grunt(100.0, 100.0);
    Beam b = shot();
    b.onCollideEnnemi(&other);
    ASSERT_TRUE(b.getExplose());
    b.collide(&g);
    g.onCollideBeam(&b);
    EXPECT_EQ(g.getHealth(), 100.0);
    EXPECT_FALSE(g.getExplose());
}

TEST_F(EnnemiTest, ExplosionTimeline) {
    Ennemi g = grunt(100.0, 100.0);
    g.removeHealth(100.0);
    ASSERT_TRUE(g.getExplose());
    for (int update = 1; update <= 23; ++update) {
        g.update(step, game);
        SCOPED_TRACE(testing::Message() << "update " << update);
        if (update <= 15) {
            EXPECT_EQ(g.getExplosionFrame(), 0);
            EXPECT_TRUE(g.getIsActivate());
        } else if (update <= 22) {
            EXPECT_EQ(g.getExplosionFrame(), update - 15);
            EXPECT_TRUE(g.getIsActivate());
        } else {
            EXPECT_FALSE(g.getIsActivate());
        }
    }
}

TEST_F(EnnemiTest, WalkingFrameAdvancesOnEveryNinthUpdate) {
    Ennemi g = grunt(100.0, 100.0);
    for (int update = 1; update <= 40; ++update) {
        g.update(step, game);
        ASSERT_EQ(g.getWalkFrame(), (update / 9) % 4) << "update " << update;
    }
    EXPECT_EQ(g.getExplosionFrame(), 0);
    EXPECT_TRUE(g.getIsActivate());
}

TEST_F(EnnemiTest, WalksStraightAtTheTower) {
    // The tower is at (300, 400) from it: 3-4-5, so each 0.2 px step is (0.12, 0.16).
    Ennemi g = grunt(212.0, -48.0);
    g.update(step, game);
    EXPECT_NEAR(g.getPos()[0], 212.12, 1e-9);
    EXPECT_NEAR(g.getPos()[1], -47.84, 1e-9);
    for (int update = 2; update <= 100; ++update) g.update(step, game);
    EXPECT_NEAR(g.getPos()[0], 212.0 + 12.0, 1e-9);
    EXPECT_NEAR(g.getPos()[1], -48.0 + 16.0, 1e-9);

    // Dead or gone, it keeps drifting towards the tower.
    Tower t(Vecteur2D(0.0, 0.0));
    g.onCollideTower(&t);
    g.update(step, game);
    EXPECT_NEAR(g.getPos()[0], 224.12, 1e-9);
    EXPECT_NEAR(g.getPos()[1], -31.84, 1e-9);
}

// The walk is exactly position + (tower - position).normalise() * speed * dt, bit for bit,
// from awkward starting points, at awkward speeds and steps, over many steps.
TEST_F(EnnemiTest, WalksExactlyAsTheVectorOperationsSay) {
    const Vecteur2D tower = game.getTower().getPos();
    struct Row {
        double x, y, speed, dt;
    };
    const Row rows[] = {
        {-37.3, 811.9, 10.0, 0.02}, {1061.7, -23.1, 13.7, 0.02}, {0.1, 0.3, 10.0, 0.017},
        {511.9, 352.00001, 0.7, 0.02}, {900.0 / 7.0, 1e-9, 123.456, 0.0333}, {-1e4, 3e3, 10.0, 0.02},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "from (" << r.x << ", " << r.y << ") at " << r.speed);
        Ennemi g = walker(r.x, r.y, r.speed);
        Vecteur2D expected(r.x, r.y);
        for (int update = 1; update <= 200; ++update) {
            g.update(r.dt, game);
            expected = expected + (tower - expected).normalise() * r.speed * r.dt;
            ASSERT_EQ(g.getPos()[0], expected[0]) << "update " << update;
            ASSERT_EQ(g.getPos()[1], expected[1]) << "update " << update;
        }
    }
}

TEST_F(EnnemiTest, OnTheTowerItStaysAndFacesDown) {
    Ennemi g = grunt(512.0, 352.0);
    for (int update = 0; update < 3; ++update) g.update(step, game);
    EXPECT_EQ(g.getPos()[0], 512.0);
    EXPECT_EQ(g.getPos()[1], 352.0);
    EXPECT_EQ(g.getDirection(), 3);
}

TEST_F(EnnemiTest, FacesTheTower) {
    // Standing grunts (speed 0), so the angle to the tower is exactly the one set up.
    struct Row {
        const char* where;
        double dx, dy;  // the tower seen from the grunt
        int direction;
    };
    const Row rows[] = {
        {"right", 100.0, 0.0, 0},
        {"above", 0.0, 100.0, 1},
        {"left", -100.0, 0.0, 2},
        {"below", 0.0, -100.0, 3},
        {"diagonal 45", 100.0, 100.0, 3},
        {"diagonal 135", -100.0, 100.0, 3},
        {"diagonal -135", -100.0, -100.0, 3},
        {"diagonal -45", 100.0, -100.0, 3},
        {"just right of 45", 100.0, 99.0, 0},
        {"just above 45", 99.0, 100.0, 1},
        {"just above 135", -99.0, 100.0, 1},
        {"just left of 135", -100.0, 99.0, 2},
        {"just left of -135", -100.0, -99.0, 2},
        {"just below -135", -99.0, -100.0, 3},
        {"just below -45", 99.0, -100.0, 3},
        {"just right of -45", 100.0, -99.0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        Ennemi g = walker(512.0 - r.dx, 352.0 - r.dy, 0.0);
        g.update(step, game);
        EXPECT_EQ(g.getDirection(), r.direction);
    }
}

TEST_F(EnnemiTest, ReachingTheTowerOnlyDeactivates) {
    Tower t(Vecteur2D(512.0, 352.0));
    Ennemi g = grunt(512.0, 352.0);
    g.onCollideTower(&t);
    EXPECT_FALSE(g.getIsActivate());
    EXPECT_FALSE(g.getExplose());
    EXPECT_EQ(g.getHealth(), 100.0);
    EXPECT_EQ(t.getPollution(), 0.0);
}

TEST_F(EnnemiTest, GlitchedDeathsAreTheDrawsAboveEighty) {
    std::srand(1);
    int glitched = 0;
    for (int i = 0; i < 2000; ++i) {
        Ennemi g = grunt(0.0, 0.0);
        g.removeHealth(100.0);
        if (g.getGlitch()) ++glitched;
    }
    // 19 chances in 100: with this seed 417 of the 2000 draws are above 80 (433 are 80 or
    // more), one draw for each death.
    EXPECT_EQ(glitched, 417);
}

TEST_F(EnnemiTest, CopyKeepsTheState) {
    Ennemi g = grunt(100.0, 100.0);
    g.removeHealth(30.0);
    g.update(step, game);
    Ennemi* copy = g.copy();
    EXPECT_EQ(copy->getHealth(), 70.0);
    EXPECT_EQ(copy->getName(), "test Dummy 1");
    EXPECT_EQ(copy->getPolution(), 10.0);
    EXPECT_EQ(copy->getPos()[0], g.getPos()[0]);
    EXPECT_EQ(copy->getPos()[1], g.getPos()[1]);
    EXPECT_EQ(copy->getDirection(), g.getDirection());
    delete copy;
}

}
