// A whole game played in-process through the main loop's event handling, from the title
// screen to the loss, with the game's invariants checked on every frame.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Game/Game.h"
#include "support/GameProbe.h"
#include "support/Player.h"
#include "support/TestWindow.h"

namespace {

// Plays whole games with a seeded player and checks the rules that must hold after each step. One
// path runs a single game to its loss and sums it up for broad checks on waves, payouts and
// turrets. The other records the state after each step, so that two runs can be compared. Both
// seed rand() before the game is built, because building it already draws from rand().
const long kFrameLimit = 200000;  // over an hour of game time

struct Summary {
    long frames = 0;
    std::size_t lastWave = 0;
    std::size_t mostTurrets = 0;
    int mostMoney = 0;
    int payouts = 0;
};

Summary playOneGame(unsigned seed) {
    std::srand(seed);
    Game game(1024.0, 768.0);
    testsupport::Player player(game, seed);
    Summary s;
    s.mostMoney = game.getArgent();
    while (!game.hasLoos() && player.frames() < kFrameLimit) {
        const int money = game.getArgent();
        player.step();
        // Counts steps that end with more money than they began with. A payout of 600 in the same
        // step as a 1000 purchase would leave 400 less and go uncounted.
        if (game.getArgent() > money) ++s.payouts;
        if (game.getArgent() > s.mostMoney) s.mostMoney = game.getArgent();
        if (game.getWeapons().size() > s.mostTurrets) s.mostTurrets = game.getWeapons().size();

        const long f = player.frames();
        EXPECT_LT(game.getCurrentWave(), game.getWaves().size()) << "frame " << f;
        EXPECT_FALSE(game.getIsInBetwenWave() && game.hasLoos()) << "frame " << f;
        EXPECT_GE(game.getArgent(), 0) << "frame " << f;
        EXPECT_GE(game.getTower().getPureWaterLeft(), 0.0) << "frame " << f;
        EXPECT_FALSE(player.loop().pause) << "frame " << f;
        EXPECT_TRUE(player.loop().continuer) << "frame " << f;
        // Stops at the first bad frame, which would otherwise repeat its message for thousands of
        // frames.
        if (::testing::Test::HasFailure()) break;
    }
    s.frames = player.frames();
    s.lastWave = game.getCurrentWave();
    // Also catches a game cut off by the frame limit, since the loop then ends without a loss.
    EXPECT_TRUE(game.hasLoos());
    EXPECT_FALSE(game.getIsInTitleScreen());
    EXPECT_GT(game.getTimeLoos(), 0.0);
    return s;
}

TEST(PlayerTest, PlaysSeveralWavesBuysTurretsAndLoses) {
    testsupport::openWindow();
    // Saved before the player exists and compared once playOneGame has returned and destroyed it.
    std::uint32_t (*const clock)() = Game::spawnSeed;
    const Summary s = playOneGame(7);
    EXPECT_EQ(Game::spawnSeed, clock) << "the player puts the entry points back on the clock";

    EXPECT_GE(s.lastWave, 3u) << "waves cleared";
    EXPECT_GE(s.payouts, 3);
    EXPECT_GT(s.mostMoney, 2000) << "money earned";
    EXPECT_GT(s.mostTurrets, 2u) << "turrets bought with the earnings";
    RecordProperty("frames", static_cast<int>(s.frames));
    RecordProperty("wave", static_cast<int>(s.lastWave));
}

// What the game looks like after one frame, for comparing two runs.
struct Snapshot {
    int money;
    std::size_t wave, turrets, released;
    double water, pollution, time;
    // The doubles are compared exactly on purpose: equal seeds must give identical arithmetic, not
    // merely close results.
    bool operator==(const Snapshot& o) const {
        return money == o.money && wave == o.wave && turrets == o.turrets && released == o.released &&
               water == o.water && pollution == o.pollution && time == o.time;
    }
};

std::vector<Snapshot> trace(unsigned seed, long frames) {
    std::srand(seed);
    Game game(1024.0, 768.0);
    testsupport::Player player(game, seed);
    std::vector<Snapshot> t;
    // A loss ends the trace early, so it can hold fewer entries than asked for.
    for (long f = 0; f < frames && !game.hasLoos(); ++f) {
        player.step();
        t.push_back({game.getArgent(), game.getCurrentWave(), game.getWeapons().size(),
                     game.getWaves()[game.getCurrentWave()].getEnnemisInGame().size(), game.getTower().getWater(),
                     game.getTower().getPollution(), game.getTime()});
    }
    return t;
}

// The same seed plays the same game, frame for frame (what the soak test and the
// benchmarks rely on); another seed plays another one.
TEST(PlayerTest, TheSameSeedPlaysTheSameGame) {
    testsupport::openWindow();
    const long frames = 12000;  // four waves
    const std::vector<Snapshot> a = trace(11, frames);
    const std::vector<Snapshot> b = trace(11, frames);
    // A full-length trace proves that the game was not lost on the way.
    ASSERT_EQ(a.size(), static_cast<std::size_t>(frames));
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t f = 0; f < a.size(); ++f) ASSERT_TRUE(a[f] == b[f]) << "frame " << f;
    EXPECT_GE(a.back().wave, 3u);
    // A different length or one differing snapshot is enough here.
    EXPECT_FALSE(trace(12, frames) == a);
}

}
