// The water turret: when it may fire, what a shot costs and builds, its cooldown, and how it
// owns and drops its beams.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "support/WindowTest.h"

namespace {

// Seconds per update, so fifty of them use up a cooldown of 1.0, and one moves a beam of 70 px/s
// by 1.4 px.
const double step = 0.02;

class WeaponTest : public testsupport::WindowTest {
protected:
    // The game's turret at (100, 100), with another cooldown.
    static Weapon turretWithCooldown(double cooldown) {
        // After the position and the string come water per shot, firing radius, beam range,
        // damage, cooldown, beam height, beam width and beam speed. Height comes before width.
        return Weapon(Vecteur2D(100.0, 100.0), "", 1.0, 300.0, 300.0, 50.0, cooldown, 10.0, 10.0, 80.0);
    }

    // Makes a beam splash; it is finished 23 updates later.
    static void splash(Beam* b) {
        // The grunt dies when this function returns, while the beam goes on being updated, so the
        // tests rely on the beam not needing it afterwards.
        Ennemi g = standardGrunt();
        b->onCollideEnnemi(&g);
    }

    // GoogleTest builds a new fixture for each test, so the tower starts every test with its full
    // 100 of water.
    Game game{1024.0, 768.0};
    Tower tower{Vecteur2D(512.0, 352.0)};
};

TEST_F(WeaponTest, ShootsUpToExactlyItsRadius) {
    struct Row {
        const char* where;
        double x, y;
        bool fires;
    };
    // The diagonal is a 180-240-300 triangle, whose distance comes out exactly. The last row uses
    // the next double above 400, so even the smallest overshoot must be refused.
    const Row rows[] = {
        {"at distance 300", 400.0, 100.0, true},
        {"at distance 300 on a diagonal", 100.0 - 180.0, 100.0 + 240.0, true},
        {"at distance 301", 401.0, 100.0, false},
        {"a hair beyond 300", std::nextafter(400.0, 500.0), 100.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        // A shot leaves a cooldown and a lighter tower behind, so each row gets its own pair.
        Weapon w = standardTurret(Vecteur2D(100.0, 100.0));
        Tower t(Vecteur2D(512.0, 352.0));
        EXPECT_EQ(w.shoot(Vecteur2D(r.x, r.y), t), r.fires);
        // A refused shot must change nothing: the water stays at 100, no beam appears and the
        // cooldown stays at 0.
        EXPECT_EQ(t.getWater(), r.fires ? 99.0 : 100.0);
        EXPECT_EQ(w.getBeams().size(), r.fires ? 1u : 0u);
        EXPECT_EQ(w.getCooldown(), r.fires ? 1.0 : 0.0);
    }
}

TEST_F(WeaponTest, ABeamIsBuiltFromTheTurretsSettings) {
    // Distinct values, so a swapped argument shows.
    Weapon w(Vecteur2D(100.0, 100.0), "", 2.5, 300.0, 250.0, 42.0, 1.0, 13.0, 11.0, 70.0);
    ASSERT_TRUE(w.shoot(Vecteur2D(100.0, 300.0), tower));
    // One shot at 2.5 takes the full tower from 100 to 97.5.
    EXPECT_EQ(tower.getWater(), 97.5);
    ASSERT_EQ(w.getBeams().size(), 1u);
    Beam* b = w.getBeams()[0];
    EXPECT_EQ(b->getPos()[0], 100.0);
    EXPECT_EQ(b->getPos()[1], 100.0);
    EXPECT_EQ(b->getDamage(), 42.0);
    EXPECT_EQ(b->getCollideBoxWidth(), 11.0);
    EXPECT_EQ(b->getCollideBoxHeigth(), 13.0);
    EXPECT_FALSE(b->getExplose());

    // 70 px/s straight up.
    b->update(step, game);
    EXPECT_NEAR(b->getPos()[0], 100.0, 1e-12);
    EXPECT_NEAR(b->getPos()[1], 101.4, 1e-12);

    // Its range is the turret's beam range, 250.
    b->setPosition(Vecteur2D(100.0, 350.0));
    // 350 - 100 is exactly the range of 250 and still counts as inside; the next double above it
    // does not.
    EXPECT_TRUE(b->getIsActive());
    b->setPosition(Vecteur2D(100.0, std::nextafter(350.0, 400.0)));
    EXPECT_FALSE(b->getIsActive());
}

TEST_F(WeaponTest, CooldownRunsOutAfterFiftyUpdates) {
    Weapon w = standardTurret(Vecteur2D(100.0, 100.0));
    ASSERT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    EXPECT_EQ(w.getCooldown(), 1.0);
    EXPECT_FALSE(w.shoot(Vecteur2D(200.0, 100.0), tower));

    // 49 × 0.02 = 0.98, so about 0.02 of the cooldown is left and the turret must still refuse.
    for (int update = 1; update <= 49; ++update) w.update(step, game);
    EXPECT_GT(w.getCooldown(), 0.0);
    EXPECT_FALSE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    EXPECT_EQ(w.getBeams().size(), 1u);

    w.update(step, game);
    // Fifty subtractions of 0.02 need not land exactly on zero. A tiny positive remainder would
    // cost one more update, so the sign is checked as well as the closeness.
    EXPECT_LE(w.getCooldown(), 0.0);
    EXPECT_NEAR(w.getCooldown(), 0.0, 1e-12);
    EXPECT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    EXPECT_EQ(w.getBeams().size(), 2u);
    // Of the four attempts two fired, and only those were paid for.
    EXPECT_EQ(tower.getWater(), 98.0);
}

TEST_F(WeaponTest, CooldownIsNotClamped) {
    Weapon w = turretWithCooldown(0.03);
    ASSERT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    w.update(step, game);
    w.update(step, game);
    // 0.03 goes to 0.01 and then to -0.01. From there the countdown stops, so ten more updates
    // must leave exactly the same value.
    EXPECT_NEAR(w.getCooldown(), -0.01, 1e-12);
    const double below = w.getCooldown();
    for (int update = 0; update < 10; ++update) w.update(step, game);
    EXPECT_EQ(w.getCooldown(), below);
}

TEST_F(WeaponTest, NeedsAShotsWorthOfPureWater) {
    Weapon w = turretWithCooldown(0.03);
    // Of 100 water, 99 is now polluted and 1 is pure: exactly one shot. Firing it leaves 99, all
    // polluted.
    tower.addPollution(99.0);
    ASSERT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    EXPECT_EQ(tower.getPureWaterLeft(), 0.0);
    EXPECT_EQ(tower.getWater(), 99.0);

    // Ready again, but the tower holds half a shot of pure water.
    for (int update = 0; update < 3; ++update) w.update(step, game);
    const double cooldown = w.getCooldown();
    ASSERT_LE(cooldown, 0.0);
    // The old pollution is cleared first, so that 98.5 polluted out of 99 leaves 0.5 pure, less
    // than the 1.0 a shot needs.
    tower.removePollution();
    tower.addPollution(98.5);
    EXPECT_FALSE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    // A refusal for lack of water must not restart the cooldown either.
    EXPECT_EQ(w.getCooldown(), cooldown);
    EXPECT_EQ(tower.getWater(), 99.0);
    EXPECT_EQ(w.getBeams().size(), 1u);
}

TEST_F(WeaponTest, ACopyHasNoBeamsAndLeavesTheOriginalsAlone) {
    // With no cooldown, two shots can follow each other without an update between them.
    Weapon w = turretWithCooldown(0.0);
    ASSERT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    ASSERT_TRUE(w.shoot(Vecteur2D(100.0, 200.0), tower));
    // This copies the pointers, not the beams, so the later comparisons check that the same
    // objects are still there in the same order.
    const std::vector<Beam*> beams = w.getBeams();

    Weapon* copy = w.copy();
    EXPECT_TRUE(copy->getBeams().empty());
    EXPECT_EQ(copy->getRadius(), 300.0);
    EXPECT_EQ(copy->getPos()[0], 100.0);
    EXPECT_FALSE(copy->isSolide());
    // The copy goes before the original is checked: had it shared the beams, its destruction would
    // have taken them away from the original.
    delete copy;

    ASSERT_EQ(w.getBeams(), beams);
    w.update(step, game);
    EXPECT_EQ(w.getBeams(), beams);
    for (const Beam* b : beams) EXPECT_TRUE(b->getIsActive());
}

TEST_F(WeaponTest, TheCopyKeepsTheCooldown) {
    Weapon w = standardTurret(Vecteur2D(100.0, 100.0));
    ASSERT_TRUE(w.shoot(Vecteur2D(200.0, 100.0), tower));
    // One update brings the cooldown to 0.98, which tells a copied countdown from one that starts
    // again at 1.0 or at 0.
    w.update(step, game);
    Weapon copy(w);
    EXPECT_EQ(copy.getCooldown(), w.getCooldown());
    EXPECT_FALSE(copy.shoot(Vecteur2D(200.0, 100.0), tower));
}

// Three beams that stand still (aimed at the turret itself), some of them splashing.
TEST_F(WeaponTest, FinishedBeamsAreDroppedByMovingTheLastIntoTheHole) {
    struct Row {
        const char* what;
        std::vector<int> splashing;
        std::vector<int> left;  // indices of the original beams, in the order that remains
    };
    // In the first row beam 2 moves into slot 0 and is finished too, so that slot must be looked
    // at again before moving on; then beam 1 fills it. In the second row beam 2 stays there, which
    // gives {2, 1}.
    const Row rows[] = {
        {"first and last finish", {0, 2}, {1}},
        {"only the first finishes", {0}, {2, 1}},
        {"only the middle finishes", {1}, {0, 2}},
        {"only the last finishes", {2}, {0, 1}},
        {"all finish", {0, 1, 2}, {}},
        {"none finishes", {}, {0, 1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Weapon w = turretWithCooldown(0.0);
        Tower t(Vecteur2D(512.0, 352.0));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.shoot(Vecteur2D(100.0, 100.0), t));
        const std::vector<Beam*> original = w.getBeams();
        for (int i : r.splashing) splash(original[static_cast<size_t>(i)]);

        for (int update = 1; update <= 22; ++update) w.update(step, game);
        // After 22 updates the splashes are still playing, so nothing may have gone yet; the 23rd
        // update removes them.
        ASSERT_EQ(w.getBeams(), original);

        w.update(step, game);
        std::vector<Beam*> expected;
        // The list still holds pointers to dropped beams, so only the remaining ones are picked,
        // and they are compared, not followed.
        for (int i : r.left) expected.push_back(original[static_cast<size_t>(i)]);
        EXPECT_EQ(w.getBeams(), expected);
    }
}

TEST_F(WeaponTest, ABeamLeavingItsRangeIsDroppedOnThatUpdate) {
    // 80 px/s: 1.6 px per update, past 300 px on the 188th.
    Weapon w = standardTurret(Vecteur2D(100.0, 100.0));
    ASSERT_TRUE(w.shoot(Vecteur2D(400.0, 100.0), tower));
    // 187 × 1.6 = 299.2 px is still within range; one more update makes 300.8.
    for (int update = 1; update <= 187; ++update) w.update(step, game);
    ASSERT_EQ(w.getBeams().size(), 1u);
    w.update(step, game);
    EXPECT_TRUE(w.getBeams().empty());
}

TEST_F(WeaponTest, NeverCollides) {
    Weapon w = standardTurret(Vecteur2D(100.0, 100.0));
    // The grunt stands exactly on the turret, so a false result cannot come from distance. Both
    // directions are asked.
    Ennemi g = standardGrunt(Vecteur2D(100.0, 100.0));
    EXPECT_FALSE(w.isSolide());
    EXPECT_TRUE(w.getIsActivate());
    EXPECT_FALSE(w.isColliding(g));
    EXPECT_FALSE(g.isColliding(w));
    EXPECT_EQ(Weapon::price, 1000);
}

}
