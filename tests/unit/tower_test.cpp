// The water tower as a reservoir: pure water, pollution and the rules that keep them in bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "support/WindowTest.h"

namespace {

// GoogleTest builds a new fixture for each test, so the tower is full and clean at the start of
// every one and changes never carry over.
class TowerTest : public testsupport::WindowTest {
protected:
    Tower tower{Vecteur2D(512.0, 352.0)};
};

TEST_F(TowerTest, StartsFullAndClean) {
    EXPECT_EQ(tower.getWater(), 100.0);
    EXPECT_EQ(tower.getCapacity(), 100.0);
    EXPECT_EQ(tower.getPollution(), 0.0);
    EXPECT_EQ(tower.getPureWaterLeft(), 100.0);
    EXPECT_EQ(tower.getRatio(), 0.0);
    EXPECT_TRUE(tower.canRemoveWater(100.0));
    // nextafter gives the smallest double above 100, so this pins the limit as inclusive: exactly
    // 100 may be drawn, one step more may not.
    EXPECT_FALSE(tower.canRemoveWater(std::nextafter(100.0, 200.0)));
}

TEST_F(TowerTest, OnlyPureWaterCanBeDrawn) {
    tower.addPollution(10.0);
    EXPECT_FALSE(tower.canRemoveWater(100.0));
    // 100 of water less 10 of pollution leaves 90 that may be drawn.
    EXPECT_FALSE(tower.canRemoveWater(std::nextafter(90.0, 100.0)));
    EXPECT_TRUE(tower.canRemoveWater(90.0));
    EXPECT_EQ(tower.getPureWaterLeft(), 90.0);
}

// Each row starts from a fresh tower, brings it to a state, then checks water and pollution.
TEST_F(TowerTest, WaterAndPollutionStayInBounds) {
    struct Row {
        const char* what;
        std::function<void(Tower&)> act;
        double water;
        double pollution;
    };
    const Row rows[] = {
        {"removing more than there is leaves 0", [](Tower& t) { t.removeWater(150.0); }, 0.0, 0.0},
        {"removing some", [](Tower& t) { t.removeWater(25.0); }, 75.0, 0.0},
        {"removing leaves the pollution alone",
         [](Tower& t) {
             t.addPollution(10.0);
             // 100 - 95 leaves 5 of water beside 10 of pollution: the cap on pollution applies
             // when it is added, not when water is removed.
             t.removeWater(95.0);
         },
         5.0, 10.0},
        {"refilling past the capacity stops at it",
         [](Tower& t) {
             t.removeWater(10.0);
             t.refil(30.0);
         },
         100.0, 0.0},
        {"refilling below the capacity",
         [](Tower& t) {
             t.removeWater(50.0);
             t.refil(5.0);
         },
         55.0, 0.0},
        {"pollution cannot exceed the water",
         [](Tower& t) {
             t.removeWater(60.0);
             // The cap is the water present, 40, not the capacity of 100.
             t.addPollution(500.0);
         },
         40.0, 40.0},
        {"pollution cannot go below 0",
         [](Tower& t) {
             t.removeWater(60.0);
             t.addPollution(10.0);
             // A negative amount is accepted and lowers the pollution, stopping at 0.
             t.addPollution(-500.0);
         },
         40.0, 0.0},
        {"pollution adds up",
         [](Tower& t) {
             t.addPollution(10.0);
             t.addPollution(5.0);
         },
         100.0, 15.0},
        {"cleaning",
         [](Tower& t) {
             t.addPollution(30.0);
             t.removePollution();
         },
         100.0, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Rows change their tower, so each needs its own.
        Tower t(Vecteur2D(512.0, 352.0));
        r.act(t);
        EXPECT_EQ(t.getWater(), r.water);
        EXPECT_EQ(t.getPollution(), r.pollution);
        EXPECT_EQ(t.getCapacity(), 100.0);
    }
}

TEST_F(TowerTest, RatioIsThePollutedShare) {
    tower.removeWater(50.0);
    tower.addPollution(25.0);
    EXPECT_EQ(tower.getRatio(), 0.5);
    EXPECT_EQ(tower.getPureWaterLeft(), 25.0);

    // An empty tower has no share at all.
    tower.removeWater(100.0);
    // The 25 of pollution must go too, so that the ratio is 0/0, which is NaN. NaN equals nothing,
    // itself included, hence isnan below.
    tower.removePollution();
    EXPECT_TRUE(std::isnan(tower.getRatio()));
    EXPECT_EQ(tower.getPureWaterLeft(), 0.0);
}

TEST_F(TowerTest, AGruntReachingItPollutesByItsAmount) {
    // The fourth argument, 7.5, is what one contact adds.
    Ennemi g(Vecteur2D(512.0, 352.0), 100.0, 10.0, 7.5, 20.0, 20.0, "test Dummy 1");
    tower.onCollideEnnemi(&g);
    // The same grunt counts again, 2 x 7.5 = 15, because the tower's side of the collision does
    // not deactivate it.
    tower.onCollideEnnemi(&g);
    EXPECT_EQ(tower.getPollution(), 15.0);
    EXPECT_EQ(tower.getWater(), 100.0);
    EXPECT_TRUE(g.getIsActivate());
}

TEST_F(TowerTest, CopyKeepsTheReservoir) {
    tower.removeWater(30.0);
    tower.addPollution(12.0);
    // The caller owns the copy. The checks are EXPECT, which do not return early, so the delete is
    // reached.
    Tower* copy = tower.copy();
    EXPECT_EQ(copy->getWater(), 70.0);
    EXPECT_EQ(copy->getPollution(), 12.0);
    EXPECT_EQ(copy->getPos()[0], 512.0);
    EXPECT_EQ(copy->getPos()[1], 352.0);
    delete copy;
}

}
