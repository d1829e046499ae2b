// The game's collision pass against the plain rule: every ordered pair of the frame's list
// tested with isColliding, the touching pairs dispatched in list order. Pairs whose two
// handlers do nothing may be left out; every other one must come in exactly that order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Entity/Weapon.h"
#include "Game/CollisionPass.h"
#include "Game/Game.h"
#include "support/WindowTest.h"

namespace {

// Every entity constructor loads its pictures, which needs the OpenGL window.
class CollisionPassTest : public testsupport::WindowTest {};

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// One frame's entity list as the game builds it: the tower, each turret followed by its
// beams, then the grunts (added in any order, listed in that one).
class Frame {
public:
    explicit Frame(double towerX = 512, double towerY = 352) {
        add(std::make_unique<Tower>(Vecteur2D(towerX, towerY)));
    }

    void turret(double x, double y) { add(std::make_unique<Weapon>(standardTurret(Vecteur2D(x, y)))); }
    // A beam in flight at (x, y) (fired from there), or splashed: still solid.
    void beam(double x, double y, double width = 10, bool splashed = false) {
        auto b = std::make_unique<Beam>(width, 80.0, 300.0, Vecteur2D(x, y), 50.0, 10.0, Vecteur2D(1.0, 0.0));
        if (splashed) b->onCollideEnnemi(nullptr);
        add(std::move(b));
    }
    void grunt(double x, double y, double radius = 20, bool active = true) {
        auto e = std::make_unique<Ennemi>(Vecteur2D(x, y), 100.0, 10.0, 10.0, radius, 20.0, "test Dummy 1");
        if (!active) e->onCollideTower(nullptr);
        grunts.push_back(std::move(e));
    }

    // The pairs as the game's pass lists them, in dispatch order.
    Pairs pass() const {
        const std::vector<Entity*> entities = list();
        std::vector<CollisionPass::Entry> collisions;
        for (Entity* e : entities) collisions.emplace_back(e, std::vector<Entity*>());
        static CollisionPass pass;  // one for every layout, as the game keeps its one
        pass.findTouching(collisions, hitters.size());
        Pairs found;
        for (std::size_t i = 0; i < collisions.size(); ++i)
            for (Entity* other : collisions[i].getSecond()) found.emplace_back(i, indexOf(entities, other));
        return found;
    }

    // Every ordered pair, kept when it touches and one of its two handlers has an effect:
    // a grunt with the tower or with a beam.
    Pairs reference() const {
        const std::vector<Entity*> entities = list();
        Pairs found;
        for (std::size_t i = 0; i < entities.size(); ++i)
            for (std::size_t j = 0; j < entities.size(); ++j)
                if (entities[i]->isColliding(*entities[j]) && hasEffect(*entities[i], *entities[j]))
                    found.emplace_back(i, j);
        return found;
    }

private:
    static bool isGrunt(const Entity& e) { return dynamic_cast<const Ennemi*>(&e) != nullptr; }
    static bool isHitter(const Entity& e) {
        return dynamic_cast<const Beam*>(&e) != nullptr || dynamic_cast<const Tower*>(&e) != nullptr;
    }
    static bool hasEffect(const Entity& a, const Entity& b) {
        return (isGrunt(a) && isHitter(b)) || (isHitter(a) && isGrunt(b));
    }
    static std::size_t indexOf(const std::vector<Entity*>& entities, const Entity* e) {
        for (std::size_t i = 0; i < entities.size(); ++i)
            if (entities[i] == e) return i;
        return entities.size();
    }
    std::vector<Entity*> list() const {
        std::vector<Entity*> all;
        for (const auto& e : hitters) all.push_back(e.get());
        for (const auto& e : grunts) all.push_back(e.get());
        return all;
    }
    void add(std::unique_ptr<Entity> e) { hitters.push_back(std::move(e)); }

    std::vector<std::unique_ptr<Entity>> hitters;  // the tower, turrets and beams
    std::vector<std::unique_ptr<Entity>> grunts;
};

// Runs one layout; returns how many pairs it dispatched, so a family of layouts can show
// that it met the edge it is about.
std::size_t check(const Frame& frame, const char* layout, int seed) {
    const Pairs expected = frame.reference();
    EXPECT_EQ(frame.pass(), expected) << layout << ", seed " << seed;
    return expected.size();
}

TEST_F(CollisionPassTest, RandomCrowdsMatchTheAllPairsRule) {
    std::size_t dispatched = 0;
    for (int seed = 0; seed < 40; ++seed) {
        std::mt19937_64 rng(static_cast<unsigned>(seed));
        std::uniform_real_distribution<double> box(-150, 150), unit(0, 1);
        const double cx = 512 + box(rng), cy = 352 + box(rng);
        Frame frame(512 + box(rng) / 3, 352 + box(rng) / 3);
        const int turrets = seed % 5;
        for (int t = 0; t < turrets; ++t) {
            frame.turret(cx + box(rng), cy + box(rng));
            for (int b = 0; b < 1 + seed % 7; ++b)
                frame.beam(cx + box(rng), cy + box(rng), unit(rng) < 0.2 ? 40 * unit(rng) : 10, unit(rng) < 0.3);
        }
        // Most grunts of the game's size, a few far larger or smaller, a few already gone.
        const int grunts = 20 + (seed * 37) % 300;
        for (int g = 0; g < grunts; ++g) {
            const double r = unit(rng) < 0.1 ? 60 * unit(rng) : 20;
            frame.grunt(cx + box(rng), cy + box(rng), r, unit(rng) > 0.05);
        }
        dispatched += check(frame, "crowd", seed);
    }
    EXPECT_GT(dispatched, 1000u);
}

// Grunts on a lattice whose step is the touching distance of a beam and a grunt, at and a
// hair off the step, with beams on the lattice points.
TEST_F(CollisionPassTest, LatticesOnTheTouchingDistanceMatchTheAllPairsRule) {
    std::size_t dispatched = 0;
    const double offsets[] = {0.0, 1e-13, -1e-13, 0.5, 1e-9};
    for (int seed = 0; seed < 5; ++seed) {
        const double step = 30.0 + offsets[seed];  // a beam of 10 and a grunt of 20
        Frame frame(0.0, 0.0);
        frame.turret(0, 0);
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) {
                if ((i + j) % 3 == 0) frame.beam(i * 30.0, j * 30.0);
            }
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) frame.grunt(i * step + 0.5 * (seed == 3), j * step);
        dispatched += check(frame, "lattice", seed);
    }
    EXPECT_GT(dispatched, 100u);
}

// Pairs of the largest radii a few units in the last place inside and outside touching,
// the first just short of a multiple of their touching distance from the lower corner of
// the crowd, where a cell edge can round either way.
TEST_F(CollisionPassTest, PairsAHairFromTouchingMatchTheAllPairsRule) {
    const double beamRadius = 37.3, gruntRadius = 21.9;  // the largest of each side
    const double reach = beamRadius + gruntRadius;
    auto nudge = [](double x, int ulps) {
        for (; ulps < 0; ++ulps) x = std::nextafter(x, -inf);
        for (; ulps > 0; --ulps) x = std::nextafter(x, inf);
        return x;
    };
    std::size_t dispatched = 0;
    int seed = 0;
    for (double corner : {0.0, -3.0 * reach, 1000.0}) {
        for (int beamUlps = -3; beamUlps <= 3; ++beamUlps) {
            Frame frame(corner + 45 * reach, corner);
            frame.grunt(corner, corner, 3.0);  // the lower corner of the spread
            for (int k = 1; k <= 40; ++k)
                for (int gruntUlps = -3; gruntUlps <= 3; ++gruntUlps) {
                    const double x = nudge(corner + k * reach, beamUlps);
                    const double y = corner + (gruntUlps + 3) * 3 * reach;
                    frame.beam(x, y, beamRadius);
                    frame.grunt(nudge(x + reach, gruntUlps), y, gruntRadius);
                }
            dispatched += check(frame, "hair", seed++);
        }
    }
    EXPECT_GT(dispatched, 1000u);
}

// Coordinates near the largest doubles, spreads that overflow, infinities and NaN, and
// radii too large for a grid: the pass still gives the rule's pairs.
TEST_F(CollisionPassTest, HugeAndNonFiniteValuesMatchTheAllPairsRule) {
    const double big = std::numeric_limits<double>::max();
    struct Layout {
        const char* name;
        double towerX, gruntX, gruntY, radius, farX;
    };
    const Layout layouts[] = {
        {"near the largest double", 1e300, 1e300, 0, 20, 1e300},
        {"spread overflows", 512, 530, 352, 20, -big},
        {"spread overflows both ways", big, big, 352, 20, -big},
        {"infinite grunt", 512, inf, 352, 20, 0},
        {"NaN grunt", 512, nan, 352, 20, 0},
        {"infinite radius", 512, 1e9, 352, inf, 0},
        {"NaN radius", 512, 530, 352, nan, 0},
        {"radius near the largest", 512, 1e307, 352, big / 2, -1e307},
        {"negative radius", 512, 530, 352, -40, 0},
    };
    int seed = 0;
    for (const Layout& l : layouts) {
        Frame frame(l.towerX, 352);
        frame.turret(l.towerX, 352);
        frame.beam(l.gruntX - 5, l.gruntY);
        frame.beam(l.farX, 352);
        frame.beam(nan, 352);
        frame.grunt(l.gruntX, l.gruntY, l.radius);
        frame.grunt(l.towerX + 10, 352);
        frame.grunt(l.farX, 352);
        frame.grunt(l.farX + 1, 352);
        frame.grunt(352, -inf);
        check(frame, l.name, seed++);
    }
}

}
