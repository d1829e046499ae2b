// The collision test, the cell conversions and the double dispatch between the tower,
// the grunts, the water beams and the turrets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/GameProbe.h"
#include "support/TestSound.h"
#include "support/WindowTest.h"

namespace {

// Every entity constructor loads its pictures, which needs the OpenGL window.
class EntityTest : public testsupport::WindowTest {};

// Each call builds a fresh standard grunt, so a test that damages or deactivates one can't affect
// the next.
Ennemi grunt(double x, double y) { return standardGrunt(Vecteur2D(x, y)); }

// The standard grunt with another collision box.
Ennemi sizedGrunt(double x, double y, double w, double h) {
    // w and h come back through getCollideBoxWidth and getCollideBoxHeigth. The width decides how
    // near another entity must come to touch, while the height plays no part in that.
    return Ennemi(Vecteur2D(x, y), 100.0, 10.0, 10.0, w, h, "test Dummy 1");
}

// The game's beam: width 10, speed 80, range 300, damage 50, length 10.
Beam beam(double x, double y, double dx = 1.0, double dy = 0.0) {
    return Beam(10.0, 80.0, 300.0, Vecteur2D(x, y), 50.0, 10.0, Vecteur2D(dx, dy));
}

Weapon turret(double x, double y) { return standardTurret(Vecteur2D(x, y)); }

TEST_F(EntityTest, ExtentsAndFlagsOfEachKind) {
    Tower t(Vecteur2D(0.0, 0.0));
    Ennemi e = sizedGrunt(0.0, 0.0, 21.0, 23.0);
    // The sizes 11 and 13 differ on purpose, as do the grunt's 21 and 23: a swapped width and
    // height would go unnoticed with equal numbers.
    Beam b(11.0, 80.0, 300.0, Vecteur2D(0.0, 0.0), 50.0, 13.0, Vecteur2D(1.0, 0.0));
    Weapon w = turret(0.0, 0.0);
    struct Row {
        const char* kind;
        // A reference avoids slicing the four kinds down to Entity, so the calls below still reach
        // each kind's own overrides. The locals above must outlive the table.
        const Entity& entity;
        bool solid;
        double width;
        double height;
    };
    const Row rows[] = {
        {"tower", t, true, 30.0, 30.0},
        {"grunt", e, true, 21.0, 23.0},
        {"beam", b, true, 11.0, 13.0},
        {"turret", w, false, 30.0, 30.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_EQ(r.entity.isSolide(), r.solid);
        EXPECT_TRUE(r.entity.getIsActivate());
        EXPECT_EQ(r.entity.getCollideBoxWidth(), r.width);
        EXPECT_EQ(r.entity.getCollideBoxHeigth(), r.height);
    }
}

// A grunt stays at (100, 100) and a second one is placed around it. At a distance of 40 they don't
// touch yet; one representable double nearer, they do. The diagonal row gives the same distance
// from offsets 24 and 32, since 576 + 1024 = 1600 = 40 * 40, which shows that the true distance
// counts and not the offset on each axis.
TEST_F(EntityTest, CirclesMustOverlapStrictly) {
    struct Row {
        const char* what;
        double bx, by;
        // Set to 1000 in one row where the centres are 50 apart: a test that used the height would
        // report a touch there.
        double bHeight;
        bool touching;
    };
    const Row rows[] = {
        {"exactly the sum of the radii", 140.0, 100.0, 20.0, false},
        {"a hair closer", std::nextafter(140.0, 0.0), 100.0, 20.0, true},
        {"on a 3-4-5 diagonal at exactly 40", 124.0, 132.0, 20.0, false},
        {"on the diagonal a hair closer", 124.0, std::nextafter(132.0, 0.0), 20.0, true},
        {"the height is no radius", 150.0, 100.0, 1000.0, false},
        {"same position", 100.0, 100.0, 20.0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ennemi a = grunt(100.0, 100.0);
        Ennemi b = sizedGrunt(r.bx, r.by, 20.0, r.bHeight);
        // Asked from both sides, because the answer must not depend on which entity is the caller.
        EXPECT_EQ(a.isColliding(b), r.touching);
        EXPECT_EQ(b.isColliding(a), r.touching);
    }
}

TEST_F(EntityTest, NeverWithItselfNorATurretNorWhenInactive) {
    // At distance 0 and with so large a box, the geometry alone would say yes; the false can come
    // only from the entity being compared with itself.
    Ennemi huge = sizedGrunt(100.0, 100.0, 1e6, 1e6);
    EXPECT_FALSE(huge.isColliding(huge));

    Ennemi e = grunt(100.0, 100.0);
    Weapon w = turret(100.0, 100.0);
    // Both stand on the same point, so what keeps them apart is that a turret isn't solid.
    EXPECT_FALSE(e.isColliding(w));
    EXPECT_FALSE(w.isColliding(e));

    Tower t(Vecteur2D(100.0, 100.0));
    Ennemi gone = grunt(100.0, 100.0);
    // Reaching the tower is what deactivates a grunt, so the handler is called directly instead of
    // running a whole game update.
    gone.onCollideTower(&t);
    // Stops here if the grunt is still active, as the four checks below would then say nothing
    // about inactive entities.
    ASSERT_FALSE(gone.getIsActivate());
    EXPECT_FALSE(gone.isColliding(e));
    EXPECT_FALSE(e.isColliding(gone));
    EXPECT_FALSE(gone.isColliding(t));
    EXPECT_FALSE(t.isColliding(gone));

    // A beam past its range is no longer solid.
    Beam b = beam(100.0, 100.0);
    // Moves the beam 300.5 from its start, just over its range of 300. It ends 0.5 from the grunt
    // at x = 400, so distance can't explain the missing collision.
    b.setPosition(Vecteur2D(100.0 + 300.5, 100.0));
    Ennemi there = grunt(400.0, 100.0);
    EXPECT_FALSE(b.isColliding(there));
    EXPECT_FALSE(there.isColliding(b));
}

// Cells are 32 units wide and high. Position to cell rounds down: 31.9 gives column 0, 32.0 gives
// column 1, and 1023.9 by 767.9 lands in the last cell of a 1024 by 768 field, (31, 23). Cell to
// position gives the corner with the smallest coordinates, not the centre, so going there and back
// loses the offset inside the cell: 63.9 becomes row 1, then 32.
TEST_F(EntityTest, CellConversions) {
    struct ToCell {
        double x, y;
        double column, row;
    };
    const ToCell toCell[] = {
        {31.9, 63.9, 0.0, 1.0},
        {32.0, 32.0, 1.0, 1.0},
        {0.0, 0.0, 0.0, 0.0},
        {1023.9, 767.9, 31.0, 23.0},
    };
    for (const ToCell& c : toCell) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Ennemi e = grunt(c.x, c.y);
        const Vecteur2D cell = e.getPosCase();
        EXPECT_EQ(cell[0], c.column);
        EXPECT_EQ(cell[1], c.row);
    }

    struct ToPosition {
        double column, row;
        double x, y;
    };
    const ToPosition toPosition[] = {
        {2.0, 3.0, 64.0, 96.0},
        {0.0, 0.0, 0.0, 0.0},
        {31.0, 23.0, 992.0, 736.0},
    };
    for (const ToPosition& c : toPosition) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.column << ", " << c.row << ")");
        // Starts away from all the expected positions, so that the (0, 0) row can't pass without
        // the setter having done its work.
        Ennemi e = grunt(500.0, 500.0);
        e.setPositionCase(Vecteur2D(c.column, c.row));
        EXPECT_EQ(e.getPos()[0], c.x);
        EXPECT_EQ(e.getPos()[1], c.y);
    }
}

// One row per ordered pair: what a->collide(b) does to the two sides.
TEST_F(EntityTest, DoubleDispatchEffects) {
    // The turret has a beam of its own in flight, fired with water from another tower: a
    // touch on the turret must leave it alone.
    struct Scene {
        // Runs after all members are built, so gun and supply are ready although they are declared
        // further down. The shot costs supply 1 water and leaves the gun with a cooldown of 1.
        Scene() { gun.shoot(Vecteur2D(100.0, 0.0), supply); }
        Tower tower{Vecteur2D(0.0, 0.0)};
        Tower supply{Vecteur2D(500.0, 500.0)};
        Ennemi enemy = grunt(0.0, 0.0);
        Ennemi other = grunt(0.0, 0.0);
        Beam shot = beam(0.0, 0.0);
        Beam otherShot = beam(0.0, 0.0);
        Weapon gun = turret(0.0, 0.0);
    };
    struct Row {
        const char* pair;
        // Takes the scene as an argument, so one table can be built up front and each row still
        // acts on untouched objects.
        std::function<void(Scene&)> hit;
        double pollution;
        bool enemyActive;
        double enemyHealth;
        bool shotExploded;
    };
    // A call changes the argument and not the caller: tower on enemy removes the grunt, while
    // enemy on tower adds 10 pollution and leaves the grunt active. Both directions are needed for
    // the full effect of a touch. The beam's 50 damage takes the grunt from 100 to 50.
    const Row rows[] = {
        {"tower hits enemy", [](Scene& s) { s.tower.collide(&s.enemy); }, 0.0, false, 100.0, false},
        {"enemy hits tower", [](Scene& s) { s.enemy.collide(&s.tower); }, 10.0, true, 100.0, false},
        {"beam hits enemy", [](Scene& s) { s.shot.collide(&s.enemy); }, 0.0, true, 50.0, false},
        {"enemy hits beam", [](Scene& s) { s.enemy.collide(&s.shot); }, 0.0, true, 100.0, true},
        {"beam hits tower", [](Scene& s) { s.shot.collide(&s.tower); }, 0.0, true, 100.0, false},
        {"tower hits beam", [](Scene& s) { s.tower.collide(&s.shot); }, 0.0, true, 100.0, false},
        {"beam hits beam", [](Scene& s) { s.otherShot.collide(&s.shot); }, 0.0, true, 100.0, false},
        {"enemy hits enemy", [](Scene& s) { s.other.collide(&s.enemy); }, 0.0, true, 100.0, false},
        {"tower hits tower", [](Scene& s) { s.tower.collide(&s.tower); }, 0.0, true, 100.0, false},
        {"turret hits all",
         [](Scene& s) {
             s.gun.collide(&s.tower);
             s.gun.collide(&s.enemy);
             s.gun.collide(&s.shot);
         },
         0.0, true, 100.0, false},
        {"all hit the turret",
         [](Scene& s) {
             s.tower.collide(&s.gun);
             s.enemy.collide(&s.gun);
             s.shot.collide(&s.gun);
         },
         0.0, true, 100.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pair);
        Scene s;
        r.hit(s);
        EXPECT_EQ(s.tower.getPollution(), r.pollution);
        EXPECT_EQ(s.tower.getWater(), 100.0);
        EXPECT_EQ(s.enemy.getIsActivate(), r.enemyActive);
        EXPECT_EQ(s.enemy.getHealth(), r.enemyHealth);
        EXPECT_EQ(s.shot.getExplose(), r.shotExploded);
        EXPECT_TRUE(s.shot.getIsActive());
        // Must hold before the beam is read by index below.
        ASSERT_EQ(s.gun.getBeams().size(), 1u);
        const Beam& own = *s.gun.getBeams()[0];
        EXPECT_FALSE(own.getExplose());
        EXPECT_TRUE(own.getIsActive());
        // No update runs in this test, so the turret's beam is still where it was fired.
        EXPECT_EQ(own.getPos()[0], 0.0);
        EXPECT_EQ(s.gun.getCooldown(), 1.0);
        // 100 less the one shot from the constructor; a touch must not spend more.
        EXPECT_EQ(s.supply.getWater(), 99.0);
    }
}

// The game's collision pass finds every touching pair before dispatching any of them.
class CollisionPassTest : public testsupport::WindowTest {
protected:
    Game game{1024.0, 768.0};
};

TEST_F(CollisionPassTest, GruntAtTheTowerIsGoneAndPollutesInTheSamePass) {
    // A reference into the game's own list, so the state after the update can be read through it.
    Wave& wave = GameProbe::waves(game)[0];
    wave.spawnEnnemi(game.getTower().getPos());
    game.update(0.02);

    // The deactivated grunt is still listed after this update, which is why its flag can be
    // checked.
    ASSERT_EQ(wave.getEnnemisInGame().size(), 1u);
    EXPECT_FALSE(wave.getEnnemisInGame()[0].getIsActivate());
    // If pairs were tested and dispatched one at a time, the grunt could be inactive before its
    // own hit on the tower was found, and the pollution would stay at 0.
    EXPECT_EQ(game.getTower().getPollution(), 10.0);
    EXPECT_EQ(game.getTower().getWater(), 100.0);
}

TEST_F(CollisionPassTest, BeamDamagesEveryGruntItFirstTouchesAndSplashesOnce) {
    // Without an audio device the sound counts are skipped, but the damage is still checked.
    const bool audio = testsupport::openAudio();
    testsupport::SilentSound splash(Beam::son_splash);

    // Far from the tower, so only the beam and the grunts meet.
    game.addWeapon(turret(200.0, 600.0));
    Weapon* gun = GameProbe::weapons(game)[0];
    ASSERT_TRUE(gun->shoot(Vecteur2D(400.0, 600.0), GameProbe::tower(game)));

    // Two grunts are prepared and both are spawned near the muzzle, within reach of the beam after
    // a single short step.
    Wave two(1.0);
    two.addEnnemi(grunt(0.0, 0.0), 2);
    two.spawnEnnemi(Vecteur2D(205.0, 600.0));
    two.spawnEnnemi(Vecteur2D(201.0, 620.0));
    GameProbe::waves(game)[0] = two;
    // Taken after the wave has been replaced, so that it refers to the grunts the game updates.
    const std::vector<Ennemi>& grunts = GameProbe::waves(game)[0].getEnnemisInGame();

    // In 0.02 s at speed 80 the beam moves 1.6, from x = 200 to 201.6.
    game.update(0.02);
    ASSERT_EQ(gun->getBeams().size(), 1u);
    EXPECT_TRUE(gun->getBeams()[0]->getExplose());
    // Both grunts drop from 100 to 50, although the first hit already makes the beam explode: the
    // pairs were collected beforehand.
    EXPECT_EQ(grunts[0].getHealth(), 50.0);
    EXPECT_EQ(grunts[1].getHealth(), 50.0);
    if (audio) {
        // Counts the playing channels: two grunts were hit, but one splash is heard.
        EXPECT_EQ(Mix_Playing(-1), 1);
    }

    // Still touching, but the beam has splashed: no more damage and no second splash.
    game.update(0.02);
    ASSERT_EQ(gun->getBeams().size(), 1u);
    EXPECT_EQ(grunts[0].getHealth(), 50.0);
    EXPECT_EQ(grunts[1].getHealth(), 50.0);
    if (audio) {
        // A second splash would occupy another channel and make this 2.
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
}

}
