// Waves of grunts: their roster and release, the rosters the game builds wave after wave,
// and where a released grunt enters the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/GameProbe.h"
#include "support/WindowTest.h"

namespace {

class WaveTest : public testsupport::WindowTest {
protected:
    // The standard grunt with less health.
    static Ennemi weakGrunt(double health) {
        // The position is only a placeholder, since spawnEnnemi sets the real one on release.
        return Ennemi(Vecteur2D(0.0, 0.0), health, 10.0, 10.0, 20.0, 20.0, "test Dummy 1");
    }

    Game game{1024.0, 768.0};
    // Used only as the argument of onCollideTower.
    Tower tower{Vecteur2D(512.0, 352.0)};
};

TEST_F(WaveTest, IdsCountConstructionsOnly) {
    Wave a(1.0);
    Wave b(0.5);
    EXPECT_EQ(b.getId(), a.getId() + 1);

    Wave copy(a);
    EXPECT_EQ(copy.getId(), a.getId());
    Wave assigned(2.0);
    // Saved now because the assignment below replaces the id with that of b. The next wave must
    // follow this number, which shows that assigning used up none.
    const int assignedId = assigned.getId();
    assigned = b;
    EXPECT_EQ(assigned.getId(), b.getId());
    EXPECT_EQ(assigned.getTimeDiffBetwenSpawn(), 0.5);

    Wave next(1.0);
    EXPECT_EQ(next.getId(), assignedId + 1);
}

TEST_F(WaveTest, ReleasesTheRosterInOrderAtTheGivenPoints) {
    Wave w(1.0);
    w.addEnnemi(standardGrunt(), 2);
    w.addEnnemi(weakGrunt(30.0), 1);
    EXPECT_EQ(w.getEnnmisNumber(), 3u);
    EXPECT_TRUE(w.getEnnemisInGame().empty());

    const Vecteur2D points[] = {Vecteur2D(-30.0, 5.0), Vecteur2D(7.0, 798.0), Vecteur2D(1054.0, 9.0)};
    for (const Vecteur2D& p : points) w.spawnEnnemi(p);
    const std::vector<Ennemi>& in = w.getEnnemisInGame();
    ASSERT_EQ(in.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(in[i].getPos()[0], points[i][0]);
        EXPECT_EQ(in[i].getPos()[1], points[i][1]);
    }
    // The weak grunt was added last and so comes out last.
    EXPECT_EQ(in[2].getHealth(), 30.0);
    // The number counts the whole roster, so releasing grunts does not lower it.
    EXPECT_EQ(w.getEnnmisNumber(), 3u);
}

TEST_F(WaveTest, SpawningFromAnExhaustedRosterChangesNothing) {
    Wave w(1.0);
    w.addEnnemi(standardGrunt(), 1);
    w.spawnEnnemi(Vecteur2D(-30.0, 100.0));
    // The roster held one grunt, so this call does nothing: it adds none and does not move the
    // first.
    w.spawnEnnemi(Vecteur2D(500.0, -30.0));
    ASSERT_EQ(w.getEnnemisInGame().size(), 1u);
    EXPECT_EQ(w.getEnnemisInGame()[0].getPos()[0], -30.0);
    EXPECT_EQ(w.getEnnemisInGame()[0].getPos()[1], 100.0);
    EXPECT_EQ(w.getEnnmisNumber(), 1u);

    Wave empty(1.0);
    empty.spawnEnnemi(Vecteur2D(-30.0, 100.0));
    EXPECT_TRUE(empty.getEnnemisInGame().empty());
}

TEST_F(WaveTest, AddingNoGruntsLeavesAFinishedWave) {
    Wave w(1.0);
    w.addEnnemi(standardGrunt(), 0);
    EXPECT_EQ(w.getEnnmisNumber(), 0u);
    // Nothing is left to release and nothing is active, so an empty roster counts as finished at
    // once.
    EXPECT_TRUE(w.isFinish());
}

TEST_F(WaveTest, FinishedOnceAllAreReleasedAndInactive) {
    Wave w(1.0);
    w.addEnnemi(standardGrunt(), 2);
    EXPECT_FALSE(w.isFinish());

    w.spawnEnnemi(Vecteur2D(-30.0, 100.0));
    // The grunt's side of the collision makes it inactive.
    w.getEnnemisInGame()[0].onCollideTower(&tower);
    EXPECT_FALSE(w.isFinish()) << "one grunt is still to come";

    w.spawnEnnemi(Vecteur2D(-30.0, 200.0));
    EXPECT_FALSE(w.isFinish());
    // The dead stay in the wave.
    w.getEnnemisInGame()[1].removeHealth(100.0);
    // Losing all its health does not make a grunt inactive at once. After 22 updates, 0.44 s, it
    // still counts; the 23rd, at 0.46 s, ends the wave.
    for (int update = 0; update < 22; ++update) w.update(0.02, game);
    EXPECT_FALSE(w.isFinish());
    w.update(0.02, game);
    EXPECT_EQ(w.getEnnemisInGame().size(), 2u);
    EXPECT_TRUE(w.isFinish());
}

TEST_F(WaveTest, UpdateMovesEveryReleasedGruntActiveOrNot) {
    Wave w(1.0);
    w.addEnnemi(standardGrunt(), 3);
    w.spawnEnnemi(Vecteur2D(212.0, -48.0));
    w.spawnEnnemi(Vecteur2D(212.0, -48.0));
    w.getEnnemisInGame()[1].onCollideTower(&tower);
    // The tower lies (300, 400) away, a distance of 500. Speed 10 for 0.02 s is a step of 0.2,
    // split into 0.12 and 0.16. The second grunt is inactive and must move just the same.
    w.update(0.02, game);
    for (const Ennemi& e : w.getEnnemisInGame()) {
        EXPECT_NEAR(e.getPos()[0], 212.12, 1e-9);
        EXPECT_NEAR(e.getPos()[1], -47.84, 1e-9);
    }
    EXPECT_EQ(w.getEnnemisInGame().size(), 2u);
}

// Wave 0 comes from the game's start; each later one brings three more grunts.
TEST_F(WaveTest, GameRostersGrowByThree) {
    // One grunt in wave 0, then three times the wave number.
    const size_t sizes[] = {1, 3, 6, 9};
    for (size_t wave = 0; wave < 4; ++wave) {
        SCOPED_TRACE(testing::Message() << "wave " << wave);
        if (wave > 0) {
            // A time other than zero makes the reset by startNewWave visible.
            GameProbe::time(game) = 12.5;
            game.startNewWave();
            EXPECT_EQ(game.getTime(), 0.0);
        }
        EXPECT_EQ(game.getCurrentWave(), wave);
        ASSERT_EQ(game.getWaves().size(), wave + 1);
        // A copy, so the releases below leave the game's own wave untouched.
        Wave w = game.getWaves()[wave];
        EXPECT_EQ(w.getEnnmisNumber(), sizes[wave]);
        EXPECT_EQ(w.getTimeDiffBetwenSpawn(), 1.0);
        EXPECT_TRUE(w.getEnnemisInGame().empty());

        // Release them all at (212, -48), 3-4-5 from the tower: a 0.2 px step is speed 10.
        for (size_t i = 0; i < sizes[wave]; ++i) w.spawnEnnemi(Vecteur2D(212.0, -48.0));
        w.update(0.02, game);
        for (const Ennemi& e : w.getEnnemisInGame()) {
            EXPECT_EQ(e.getName(), "test Dummy 1");
            EXPECT_EQ(e.getHealth(), 100.0);
            EXPECT_EQ(e.getPolution(), 10.0);
            EXPECT_EQ(e.getCollideBoxWidth(), 20.0);
            EXPECT_EQ(e.getCollideBoxHeigth(), 20.0);
            EXPECT_TRUE(e.getIsActivate());
            EXPECT_NEAR(e.getPos()[0], 212.12, 1e-9);
            EXPECT_NEAR(e.getPos()[1], -47.84, 1e-9);
        }
    }
}

TEST_F(WaveTest, AnExistingNextWaveIsUsedUnchanged) {
    game.startNewWave();
    game.startNewWave();
    // The released grunt marks this wave, so a rebuilt one would be noticed.
    GameProbe::waves(game)[1].spawnEnnemi(Vecteur2D(-30.0, 10.0));
    const int id = game.getWaves()[1].getId();

    // Stepping back to wave 0 makes the next start reach wave 1, which already exists; the list
    // must stay at three.
    GameProbe::currentWave(game) = 0;
    game.startNewWave();
    EXPECT_EQ(game.getCurrentWave(), 1u);
    ASSERT_EQ(game.getWaves().size(), 3u);
    EXPECT_EQ(game.getWaves()[1].getId(), id);
    EXPECT_EQ(game.getWaves()[1].getEnnemisInGame().size(), 1u);
}

TEST_F(WaveTest, EntryPointsLieAlongTheRectangleOutsideTheWindow) {
    const double belowWidth = std::nextafter(1024.0, 0.0);
    struct Row {
        double p;
        double x, y;
    };
    // p runs along four sides laid end to end, 1024 + 768 + 1024 + 768 = 3584, each including its
    // start and excluding its end. They lie 30 outside the window: x = -30, y = 798, x = 1054, y =
    // -30. For example, 1792 is 1024 + 768, the start of the third side.
    const Row rows[] = {
        {0.0, -30.0, 0.0},
        {500.0, -30.0, 500.0},
        {belowWidth, -30.0, belowWidth},
        {1024.0, 0.0, 798.0},
        {std::nextafter(1792.0, 0.0), std::nextafter(1792.0, 0.0) - 1024.0, 798.0},
        {1792.0, 1054.0, 0.0},
        {2816.0, 0.0, -30.0},
        {std::nextafter(3584.0, 0.0), std::nextafter(3584.0, 0.0) - 2816.0, -30.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "p = " << r.p);
        const Vecteur2D point = game.entryPoint(r.p);
        EXPECT_EQ(point[0], r.x);
        EXPECT_EQ(point[1], r.y);
    }
}

// The sides at fixed x span 1024 in y and those at fixed y span 768 in x, matching the lengths
// that entryPoint uses. The free coordinate starts at 0, so no point belongs to two sides.
bool onTheEntryRectangle(const Vecteur2D& p) {
    const bool vertical = (p[0] == -30.0 || p[0] == 1054.0) && p[1] >= 0.0 && p[1] < 1024.0;
    const bool horizontal = (p[1] == -30.0 || p[1] == 798.0) && p[0] >= 0.0 && p[0] < 768.0;
    return vertical || horizontal;
}

std::uint32_t seed = 0;
// Gives 1, 2, 3 and so on, a new seed for each draw but the same series in each run of the
// program.
std::uint32_t nextSeed() { return ++seed; }
std::uint32_t fixedSeed() { return 20240601u; }

// Gives the entry points back to the clock however the test ends.
class ClockSeedRestorer {
public:
    // spawnSeed is static and shared by all games, so a function left in it would reach later
    // tests.
    ClockSeedRestorer() : clockSeed(Game::spawnSeed) {}
    ~ClockSeedRestorer() { Game::spawnSeed = clockSeed; }
    // A copy would write the saved function back a second time, at its own end of life.
    ClockSeedRestorer(const ClockSeedRestorer&) = delete;
    ClockSeedRestorer& operator=(const ClockSeedRestorer&) = delete;

private:
    std::uint32_t (*const clockSeed)();
};

TEST_F(WaveTest, SpawnPointsAreOnTheRectangleAndRepeatableFromASeed) {
    // Must come before the first change of spawnSeed, since it saves the value it finds.
    const ClockSeedRestorer restorer;

    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(onTheEntryRectangle(GameProbe::spawnEnnemi(game)));

    Game::spawnSeed = fixedSeed;
    const Vecteur2D first = GameProbe::spawnEnnemi(game);
    // Equal points show that each call seeds afresh and carries no generator state over from the
    // last.
    const Vecteur2D second = GameProbe::spawnEnnemi(game);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);

    // Many seeds: every side is used about as often as its length says.
    Game::spawnSeed = nextSeed;
    int left = 0, top = 0, right = 0, bottom = 0;
    const int draws = 7168;
    for (int i = 0; i < draws; ++i) {
        const Vecteur2D p = GameProbe::spawnEnnemi(game);
        ASSERT_TRUE(onTheEntryRectangle(p)) << p[0] << " " << p[1];
        // Each point matches one branch only; the last one takes y = -30, which the assertion
        // above has already narrowed down.
        if (p[0] == -30.0) ++left;
        else if (p[1] == 798.0) ++top;
        else if (p[0] == 1054.0) ++right;
        else ++bottom;
    }

    // 1024/3584 and 768/3584 of the draws.
    EXPECT_NEAR(left, draws * 1024 / 3584, 150);
    // 7168 is twice 3584, so 2048 draws are expected here and 1536 on the shorter sides. The
    // multiplication has to come first, as 1024 / 3584 is 0 in integers. The margin of 150 is
    // about four standard deviations.
    EXPECT_NEAR(right, draws * 1024 / 3584, 150);
    EXPECT_NEAR(top, draws * 768 / 3584, 150);
    EXPECT_NEAR(bottom, draws * 768 / 3584, 150);
}

}
