// The water beam: its flight, its range and its splash at the game's fixed 0.02 s step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Game/Game.h"
#include "support/TestSound.h"
#include "support/WindowTest.h"

namespace {

const double step = 0.02;

class BeamTest : public testsupport::WindowTest {
protected:
    // The game's beam: width 10, range 300, damage 50, length 10, at the given speed.
    static Beam shot(double x, double y, double dx, double dy, double speed = 80.0) {
        // The direction need not be a unit vector: callers pass target minus start, and only its
        // heading counts, not its length.
        return Beam(10.0, speed, 300.0, Vecteur2D(x, y), 50.0, 10.0, Vecteur2D(dx, dy));
    }

    // GoogleTest builds a new fixture for each test, so no test sees a Game that another has
    // updated.
    Game game{1024.0, 768.0};
};

TEST_F(BeamTest, FliesStraightAtItsTarget) {
    Beam b = shot(100.0, 100.0, 400.0 - 100.0, 500.0 - 100.0);
    b.update(step, game);
    // The offset (300, 400) has length 500, so the heading is (0.6, 0.8). One update covers 80 *
    // 0.02 = 1.6 px, which adds 0.96 to x and 1.28 to y.
    EXPECT_NEAR(b.getPos()[0], 100.96, 1e-9);
    EXPECT_NEAR(b.getPos()[1], 101.28, 1e-9);
    b.update(step, game);
    EXPECT_NEAR(b.getPos()[0], 101.92, 1e-9);
    EXPECT_NEAR(b.getPos()[1], 102.56, 1e-9);
    EXPECT_EQ(b.getDamage(), 50.0);
    EXPECT_FALSE(b.getExplose());
}

TEST_F(BeamTest, ActiveUpToExactlyItsRange) {
    struct Row {
        const char* where;
        double x, y;  // from the origin (100, 100)
        bool active;
    };
    // The diagonal row is a 180-240-300 triangle, so its distance is exactly 300. The nextafter
    // step survives adding 100, because doubles near 300 and near 400 have the same spacing.
    const Row rows[] = {
        {"at the origin", 0.0, 0.0, true},
        {"exactly at the range", 300.0, 0.0, true},
        {"exactly at the range on a diagonal", -180.0, 240.0, true},
        {"a hair beyond", std::nextafter(300.0, 400.0), 0.0, false},
        {"well beyond", 0.0, -301.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        Beam b = shot(100.0, 100.0, 1.0, 0.0);
        // Moving the beam leaves its origin at (100, 100), and the checks below expect the new
        // distance to count at once, with no update in between.
        b.setPosition(Vecteur2D(100.0 + r.x, 100.0 + r.y));
        EXPECT_EQ(b.getIsActive(), r.active);
        EXPECT_EQ(b.isSolide(), r.active);
        EXPECT_EQ(b.isNeedToBeDelete(), !r.active);
    }
}

TEST_F(BeamTest, TheUpdateThatTakesItPastItsRangeEndsIt) {
    // 50 px/s: exactly 1 px per update, so after 300 updates it sits exactly at its range.
    Beam b = shot(0.0, 0.0, 1.0, 0.0, 50.0);
    for (int update = 1; update <= 300; ++update) b.update(step, game);
    EXPECT_EQ(b.getPos()[0], 300.0);
    EXPECT_TRUE(b.getIsActive());
    EXPECT_FALSE(b.isNeedToBeDelete());
    // Update 301 starts at exactly 300, still in range, so it moves the beam to 301 and thereby
    // ends it.
    b.update(step, game);
    EXPECT_FALSE(b.getIsActive());
    EXPECT_TRUE(b.isNeedToBeDelete());
    // Out of range it no longer flies.
    b.update(step, game);
    EXPECT_EQ(b.getPos()[0], 301.0);
}

TEST_F(BeamTest, SplashTimeline) {
    const bool audio = testsupport::openAudio();
    testsupport::SilentSound splash(Beam::son_splash);

    Beam b = shot(100.0, 100.0, 1.0, 0.0);
    Ennemi first = standardGrunt();
    Ennemi second = standardGrunt();
    b.onCollideEnnemi(&first);
    b.onCollideEnnemi(&second);
    EXPECT_TRUE(b.getExplose());
    if (audio) {
        // Two hits but one busy channel: the second enemy must not start the splash sound again.
        EXPECT_EQ(Mix_Playing(-1), 1);
    }

    // Sprite 0 holds through update 15 (0.30 s), updates 16 to 22 show sprites 1 to 7, and update
    // 23 ends the beam.
    for (int update = 1; update <= 23; ++update) {
        b.update(step, game);
        SCOPED_TRACE(testing::Message() << "update " << update);
        // A splashing beam stays where it hit.
        EXPECT_EQ(b.getPos()[0], 100.0);
        EXPECT_EQ(b.getPos()[1], 100.0);
        if (update <= 15) {
            EXPECT_EQ(b.getSprite(), 0);
            EXPECT_TRUE(b.getIsActive());
        } else if (update <= 22) {
            EXPECT_EQ(b.getSprite(), update - 15);
            EXPECT_TRUE(b.getIsActive());
            EXPECT_TRUE(b.isSolide());
        } else {
            EXPECT_FALSE(b.getIsActive());
            EXPECT_FALSE(b.isSolide());
            EXPECT_TRUE(b.isNeedToBeDelete());
        }
    }}

TEST_F(BeamTest, ZeroDirectionStaysPut) {
    Beam b = shot(250.0, 250.0, 0.0, 0.0);
    // At 1.6 px per update, 500 updates would cover 800 px, far past the range, so any drift would
    // end the beam. A NaN from dividing by the zero length would fail the position checks.
    for (int update = 0; update < 500; ++update) b.update(step, game);
    EXPECT_EQ(b.getPos()[0], 250.0);
    EXPECT_EQ(b.getPos()[1], 250.0);
    EXPECT_TRUE(b.getIsActive());
    EXPECT_FALSE(b.isNeedToBeDelete());
}

TEST_F(BeamTest, CopyFliesOnTheSameWay) {
    Beam b = shot(100.0, 100.0, 300.0, 400.0);
    b.update(step, game);
    // The copy is taken in mid-flight and belongs to the caller, hence the delete below. Both
    // beams then make the same second step, so exact equality is fair.
    Beam* copy = b.copy();
    copy->update(step, game);
    b.update(step, game);
    EXPECT_EQ(copy->getPos()[0], b.getPos()[0]);
    EXPECT_EQ(copy->getPos()[1], b.getPos()[1]);
    EXPECT_EQ(copy->getDamage(), 50.0);
    delete copy;
}

}
