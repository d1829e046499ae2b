// Buying and placing turrets: the price, the snapping to the 32 px grid, the distances to
// the tower and to the other turrets, and the hit test of the shop's turret icon.

#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Entity/Beam.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "support/GameProbe.h"
#include "support/TestSound.h"
#include "support/WindowTest.h"

namespace {

struct Point {
    int x, y;
};

class PlacementTest : public testsupport::WindowTest {
protected:
    std::size_t turrets() const { return game.getWeapons().size(); }
    bool turretAt(double x, double y) const {
        for (const Weapon* w : game.getWeapons())
            if (w->getPos()[0] == x && w->getPos()[1] == y) return true;
        return false;
    }

    Game game{1024.0, 768.0};
};

// A turret costs 1000 and is bought only when the money covers it; each purchase plays
// the construction sound once, a refused one plays nothing.
TEST_F(PlacementTest, ATurretCostsAThousand) {
    struct Case {
        int money;
        std::size_t bought;
        int left;
    };
    const Case cases[] = {{1000, 1, 0}, {999, 0, 999}, {2000, 2, 0}, {2999, 2, 999}, {0, 0, 0}};
    const Point spots[] = {{608, 352}, {416, 352}, {512, 448}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        testsupport::HeldMixer sound{&Weapon::son_construct};
        ASSERT_TRUE(sound.opened);
        game.restart();
        GameProbe::argent(game) = c.money;
        for (const Point& p : spots) game.poserTourelle(p.x, p.y);
        EXPECT_EQ(turrets(), c.bought);
        EXPECT_EQ(game.getArgent(), c.left);
        EXPECT_EQ(testsupport::HeldMixer::plays(Weapon::son_construct), static_cast<int>(c.bought));
    }
}

// The click snaps to the lower-left corner of its cell (truncating remainder, so towards
// zero for negative coordinates); the turret stands on that point, 70 px or more from the
// tower's centre (512, 352).
TEST_F(PlacementTest, TheClickSnapsToTheGridAndKeepsClearOfTheTower) {
    struct Case {
        Point click;
        bool placed;
        Point at;
    };
    const Case cases[] = {
        {{530, 380}, false, {}},            // snaps onto the tower itself
        {{576, 352}, false, {}},            // 64 from the tower
        {{600, 383}, false, {}},            // snaps to (576, 352)
        {{608, 352}, true, {608, 352}},     // 96 from the tower
        {{639, 383}, true, {608, 352}},
        {{576, 416}, true, {576, 416}},     // diagonal, about 90.5
        {{448, 416}, true, {448, 416}},     // (-64, 64): about 90.5
        {{576, 384}, true, {576, 384}},     // (64, 32): about 71.6
        {{544, 416}, true, {544, 416}},     // (32, 64): about 71.6
        {{544, 384}, false, {}},            // (32, 32): about 45.3
        {{-40, -5}, true, {-32, 0}},
        {{5000, -9000}, true, {4992, -8992}},
        {{INT_MAX, INT_MAX}, true, {INT_MAX - 31, INT_MAX - 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.click.x << ", " << c.click.y);
        game.restart();
        game.poserTourelle(c.click.x, c.click.y);
        ASSERT_EQ(turrets(), c.placed ? 1u : 0u);
        if (c.placed) {
            EXPECT_TRUE(turretAt(c.at.x, c.at.y)) << game.getWeapons()[0]->getPos();
            EXPECT_EQ(game.getArgent(), 1000);
        } else {
            EXPECT_EQ(game.getArgent(), 2000);
        }
    }
}

// Turrets keep 50 px between each other; every turret already placed is looked at.
TEST_F(PlacementTest, TurretsKeepFiftyPixelsApart) {
    struct Case {
        std::vector<Point> existing;
        Point click;
        bool placed;
    };
    const Case cases[] = {
        {{{608, 352}}, {608, 352}, false},               // the same point
        {{{608, 352}}, {620, 360}, false},               // the same cell
        {{{608, 352}}, {640, 352}, false},               // the next cell, 32 away
        {{{608, 352}}, {640, 384}, false},               // diagonal neighbour, about 45.25
        {{{608, 352}}, {672, 352}, true},                // two cells, 64 away
        {{{608, 352}}, {608, 416}, true},
        {{{608, 352}, {416, 352}}, {640, 352}, false},   // close to the first of two
        {{{416, 352}, {608, 352}}, {640, 352}, false},   // close to the last of two
        {{{416, 352}, {608, 352}}, {512, 448}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.click.x << ", " << c.click.y << " with " << c.existing.size());
        game.restart();
        GameProbe::argent(game) = 10000;
        for (const Point& p : c.existing) game.poserTourelle(p.x, p.y);
        ASSERT_EQ(turrets(), c.existing.size());
        game.poserTourelle(c.click.x, c.click.y);
        EXPECT_EQ(turrets(), c.existing.size() + (c.placed ? 1 : 0));
        EXPECT_EQ(game.getArgent(), 10000 - 1000 * static_cast<int>(turrets()));
    }
}

// The icon is 64 px square from (960, 563): the left, right and top edges belong to it,
// the bottom edge does not.
TEST_F(PlacementTest, TheTurretIconHitTest) {
    struct Case {
        Point p;
        bool hit;
    };
    const Case cases[] = {
        {{960, 600}, true},  {{959, 600}, false}, {{1024, 600}, true}, {{1025, 600}, false},
        {{1000, 563}, false}, {{1000, 564}, true}, {{1000, 627}, true}, {{1000, 628}, false},
        {{960, 627}, true},  {{1024, 564}, true}, {{990, 595}, true},  {{0, 0}, false},
        {{-1000, 600}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.aCliqueTourelle(c.p.x, c.p.y), c.hit) << c.p.x << ", " << c.p.y;
}

// Wherever the player clicks (off the map, at negative coordinates, on the interface),
// money goes only with a turret placed, 1000 for each; without the money nothing moves.
TEST_F(PlacementTest, NoClickTakesMoneyWithoutPlacingATurret) {
    for (const int money : {2000000, 500}) {
        SCOPED_TRACE(money);
        game.restart();
        GameProbe::argent(game) = money;
        for (int x = -200; x <= 1300; x += 23) {
            for (int y = -200; y <= 1000; y += 29) {
                const std::size_t before = turrets();
                const int spent = game.getArgent();
                game.poserTourelle(x, y);
                EXPECT_EQ(spent - game.getArgent(), 1000 * static_cast<int>(turrets() - before)) << x << ", " << y;
                EXPECT_LE(turrets() - before, 1u);
            }
        }
        EXPECT_GE(game.getArgent(), 0);
        if (money < 1000) {
            EXPECT_EQ(turrets(), 0u);
        } else {
            EXPECT_GT(turrets(), 100u);
        }
    }
}

// Placement does not care which screen is shown: a turret can be bought on the title
// screen, between waves or once lost.
TEST_F(PlacementTest, PlacementWorksInEveryState) {
    enum class State { Title, BetweenWaves, Lost };
    for (const State state : {State::Title, State::BetweenWaves, State::Lost}) {
        SCOPED_TRACE(static_cast<int>(state));
        game.restart();
        if (state == State::BetweenWaves) {
            GameProbe::isInBetwenWave(game) = true;
        } else if (state == State::Lost) {
            GameProbe::loos(game) = true;
        }
        game.poserTourelle(608, 352);
        EXPECT_EQ(turrets(), 1u);
        EXPECT_EQ(game.getArgent(), 1000);
    }
}

// The turret the shop sells: it fires at what lies within 300 px, one shot a second,
// each costing the tower one unit of water.
TEST_F(PlacementTest, ThePlacedTurretIsTheStandardWaterTurret) {
    game.poserTourelle(608, 352);
    ASSERT_EQ(turrets(), 1u);
    Weapon& turret = *game.getWeapons()[0];
    EXPECT_EQ(turret.getRadius(), 300.0);
    EXPECT_FALSE(turret.isSolide());
    EXPECT_EQ(turret.getCooldown(), 0.0);
    EXPECT_TRUE(turret.getBeams().empty());

    game.setIsInTitleScreen(false);
    game.shoot(Vecteur2D(608.0, 652.0));
    EXPECT_EQ(GameProbe::tower(game).getWater(), 99.0);
    ASSERT_EQ(turret.getBeams().size(), 1u);
    Beam& beam = *turret.getBeams()[0];
    EXPECT_EQ(beam.getDamage(), 50.0);
    EXPECT_EQ(beam.getCollideBoxWidth(), 10.0) << "beam width";
    EXPECT_EQ(beam.getCollideBoxHeigth(), 10.0) << "beam length";
    EXPECT_EQ(turret.getCooldown(), 1.0);
    game.shoot(Vecteur2D(608.0, 652.0));
    EXPECT_EQ(turret.getBeams().size(), 1u) << "still cooling down";
    EXPECT_EQ(GameProbe::tower(game).getWater(), 99.0);

    // The beam flies at 80 px/s straight at the aimed point.
    game.update(0.02);
    ASSERT_EQ(turret.getBeams().size(), 1u);
    EXPECT_NEAR(turret.getBeams()[0]->getPos()[0], 608.0, 1e-9);
    EXPECT_NEAR(turret.getBeams()[0]->getPos()[1], 352.0 + 1.6, 1e-9);

    // Its beams reach 300 px from the turret and not a hair further.
    Beam& flying = *turret.getBeams()[0];
    flying.setPosition(Vecteur2D(608.0 + 180.0, 352.0 + 240.0));
    EXPECT_TRUE(flying.getIsActive());
    flying.setPosition(Vecteur2D(608.0, std::nextafter(352.0 + 300.0, 1000.0)));
    EXPECT_FALSE(flying.getIsActive());
}

}
