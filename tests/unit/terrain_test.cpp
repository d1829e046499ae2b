/*
 * Follows the ground from random draws to pixels: creation_sol makes a map of spots (1) and plain
 * cells (0), creerTache paints one disc into such a map, lisser turns the map into tile numbers,
 * and drawSol puts those tiles on screen. Maps are indexed column first, with row 0 at the bottom
 * of the screen. The generator tests share the global state of rand(), so each seeds it right
 * before the call whose draws it compares. The drawing tests write their own ground into a game,
 * begin a frame, draw, then read pixels or recorded vertices.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Game/Game.h"
#include "support/GameProbe.h"
#include "support/TestAssets.h"
#include "support/TestWindow.h"

using namespace testsupport;

namespace {

using Map = std::vector<std::vector<int>>;

Map emptyMap(int columns = 32, int rows = 24) {
    return Map(static_cast<std::size_t>(columns), std::vector<int>(static_cast<std::size_t>(rows), 0));
}

// The indices are not checked, so each spot must lie inside the 32 x 24 map.
Map withSpots(const std::vector<std::pair<int, int>>& spots) {
    Map map = emptyMap();
    for (auto [x, y] : spots) map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 1;
    return map;
}

int& cell(Map& map, int x, int y) { return map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }

// The spot map rebuilt from a recorded rand() sequence, following the generator's rules:
// five groups (four corners, then the centre), each taken on a draw below 60 of 100, its
// anchor drawn x then y, then two discs each drawn radius, row jitter, column jitter.
Map replaySpotMap(const std::vector<int>& draws, std::size_t& used) {
    Map map = emptyMap();
    // at() throws if the recording runs out. The longest path takes 43 draws: nine for each corner
    // group and seven for the centre, so the 64 recorded by the caller also leave a next draw to
    // compare.
    auto next = [&] { return draws.at(used++); };
    for (int group = 0; group < 5; ++group) {
        if (next() % 100 >= 60) continue;
        // The centre group keeps this fixed anchor and makes no draw for it.
        int px = 16, py = 12;
        if (group == 0) { px = next() % 10; py = next() % 8; }
        // Gives columns 25 to 32, so an anchor can lie just off the map. The two draws stand in
        // separate statements because their order decides which value becomes the column.
        if (group == 1) { px = 32 - next() % 8; py = next() % 6; }
        if (group == 2) { px = next() % 10; py = 24 - next() % 8; }
        if (group == 3) { px = 32 - next() % 8; py = 24 - next() % 6; }
        for (int disc = 0; disc < 2; ++disc) {
            // Radii run from 2 to 3 in steps of a ninth: a draw ending in 4 gives 2.444. The row
            // is drawn before the column, so swapping the next two lines would break the replay.
            const double r = (next() % 10) / 9.0 + 2.0;
            const int y = py + next() % 3 - 1;
            const int x = px + next() % 3 - 1;
            for (int i = 0; i < 32; ++i)
                for (int j = 0; j < 24; ++j)
                    if ((i - x) * (i - x) + (j - y) * (j - y) <= r * r) cell(map, i, j) = 1;
        }
    }
    return map;
}

// Reseeds the global generator and leaves it n draws further on, so a caller must seed again
// before running the code it wants to compare.
std::vector<int> recordDraws(unsigned seed, int n) {
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(std::rand());
    return draws;
}

}

TEST(SpotMap, FollowsTheRandDrawsInTheirExactOrder) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const std::vector<int> draws = recordDraws(seed, 64);
        std::size_t used = 0;
        const Map expected = replaySpotMap(draws, used);

        // Rewinds to the first recorded draw, so creation_sol sees the same sequence as the
        // replay.
        std::srand(seed);
        const Map map = creation_sol();
        ASSERT_EQ(map, expected) << "seed " << seed;
        // No draw more and none fewer than the rules make.
        EXPECT_EQ(std::rand(), draws[used]) << "seed " << seed;
    }
}

TEST(SpotMap, WithEveryGroupSkippedHasNoSpotAndOnlyPlainTiles) {
    // A skipped group uses up a single draw, so a seed whose first five draws are all 60 or more
    // modulo 100 skips all five groups. About one seed in a hundred does.
    unsigned seed = 1;
    for (;; ++seed) {
        const std::vector<int> draws = recordDraws(seed, 5);
        bool allSkip = true;
        for (int d : draws) allSkip = allSkip && d % 100 >= 60;
        if (allSkip) break;
    }
    std::srand(seed);
    const Map map = creation_sol();
    EXPECT_EQ(map, emptyMap());
    EXPECT_EQ(lisser(map), Map(32, std::vector<int>(24, 13)));
}

TEST(SpotMap, SmoothedNeverUsesTheFourUnusedTiles) {
    std::set<int> seen;
    for (unsigned seed = 0; seed < 1000; ++seed) {
        std::srand(seed);
        const Map tiles = lisser(creation_sol());
        ASSERT_EQ(tiles.size(), 32u);
        for (const auto& column : tiles) {
            ASSERT_EQ(column.size(), 24u);
            seen.insert(column.begin(), column.end());
        }
    }
    for (int unused : {10, 12, 14, 16}) EXPECT_EQ(seen.count(unused), 0u) << unused;
    // The sheet has 3 x 6 tiles, so a number outside 0 to 17 would have no picture.
    for (int t : seen) EXPECT_TRUE(t >= 0 && t <= 17) << t;
}

TEST(SpotMap, TheGameGroundIsTheSmoothedSpotMapAndSurvivesRestart) {
    std::srand(77);
    const Map expected = lisser(creation_sol());
    // The same seed gives the same ground only while building the game makes no other draw before
    // the ground's own.
    std::srand(77);
    auto g = makeTestGame();
    EXPECT_EQ(GameProbe::sol(*g), expected);
    // rand() has moved on by now, so a ground generated anew here would almost surely differ from
    // the expected one.
    g->restart();
    EXPECT_EQ(GameProbe::sol(*g), expected);
}

struct Disc {
    int x;
    int y;
    double r;
};

// GoogleTest finds this overload through the namespace of Disc, so it must stay beside the type;
// failures then show the disc instead of its raw bytes.
void PrintTo(const Disc& d, std::ostream* os) { *os << "(" << d.x << ", " << d.y << ") r " << d.r; }

class CreerTache : public testing::TestWithParam<Disc> {};

TEST_P(CreerTache, PaintsExactlyTheMapCellsWithinTheClosedDisc) {
    const auto [x, y, r] = GetParam();
    // Two spare columns and rows beyond the 32 x 24 map show any write past its edges.
    Map map = emptyMap(34, 26);
    // A spot set beforehand must survive, whether the disc covers it or not: painting adds spots
    // and clears none.
    cell(map, 0, 0) = 1;
    creerTache(x, y, r, map);
    for (int i = 0; i < 34; ++i)
        for (int j = 0; j < 26; ++j) {
            const bool inMap = i < 32 && j < 24;
            // The rim belongs to the disc. For centre (10, 10) and radius 2, cell (12, 10) is
            // painted since 4 <= 4, while (12, 11) is not since 5 > 4.
            const bool inDisc = (i - x) * (i - x) + (j - y) * (j - y) <= r * r;
            const int want = (i == 0 && j == 0) || (inMap && inDisc) ? 1 : 0;
            EXPECT_EQ(cell(map, i, j), want) << i << ", " << j;
        }
}

// Centres off the map must still paint the part that reaches it: (33, 12) with radius 3 touches
// columns 30 and 31. The disc at (40, 30) reaches no cell at all.
INSTANTIATE_TEST_SUITE_P(Centres, CreerTache,
                         testing::Values(Disc{33, 12, 3.0}, Disc{16, -1, 3.0}, Disc{16, 25, 2.0},
                                         Disc{-1, -1, 2.5}, Disc{31, 23, 2.0}, Disc{10, 10, 2.0},
                                         Disc{12, 5, 2.4444444444444446}, Disc{40, 30, 3.0}));

// One smoothing case: the spots put on an empty map, the cell to look at, and the tile it must
// get.
struct Neighbourhood {
    const char* name;
    std::vector<std::pair<int, int>> spots;
    int x;
    int y;
    int tile;
};

void PrintTo(const Neighbourhood& n, std::ostream* os) { *os << n.name; }

class Lisser : public testing::TestWithParam<Neighbourhood> {};

TEST_P(Lisser, GivesTheTileOfTheFirstMatchingRule) {
    const Map tiles = lisser(withSpots(GetParam().spots));
    EXPECT_EQ(tiles[static_cast<std::size_t>(GetParam().x)][static_cast<std::size_t>(GetParam().y)], GetParam().tile);
}

namespace {

// Around the plain cell (10, 10) unless named otherwise.
const int X = 10, Y = 10;
// North is y + 1, since rows count upwards from the bottom of the screen.
const std::pair<int, int> E{X + 1, Y}, N{X, Y + 1}, W{X - 1, Y}, S{X, Y - 1};
const std::pair<int, int> NE{X + 1, Y + 1}, NW{X - 1, Y + 1}, SW{X - 1, Y - 1}, SE{X + 1, Y - 1};

}

// The cases pin the order of the rules. A single side wins over a corner (S with NE gives 1), and
// among corners SE comes before SW, then NE, then NW. Two adjacent sides need the corner between
// them to give a concave tile, otherwise the cell stays plain, 13. Neighbours beyond the map's
// edge count as plain.
INSTANTIATE_TEST_SUITE_P(
    Cells, Lisser,
    testing::Values(
        Neighbourhood{"SpotCell", {{X, Y}}, X, Y, 4},
        Neighbourhood{"ClosedOnFourSides", {E, N, W, S}, X, Y, 4},
        Neighbourhood{"SouthOnly", {S}, X, Y, 1},
        Neighbourhood{"EastOnly", {E}, X, Y, 3},
        Neighbourhood{"WestOnly", {W}, X, Y, 5},
        Neighbourhood{"NorthOnly", {N}, X, Y, 7},
        Neighbourhood{"SouthWithNorthEastCorner", {S, NE}, X, Y, 1},
        Neighbourhood{"AllFourCornersTakeSouthEast", {NE, NW, SW, SE}, X, Y, 0},
        Neighbourhood{"ThreeCornersTakeSouthWest", {NE, NW, SW}, X, Y, 2},
        Neighbourhood{"NorthCornersTakeNorthEast", {NE, NW}, X, Y, 6},
        Neighbourhood{"NorthWestCornerOnly", {NW}, X, Y, 8},
        Neighbourhood{"NorthWestConcave", {N, W, NW}, X, Y, 9},
        Neighbourhood{"NorthEastConcave", {E, N, NE}, X, Y, 11},
        Neighbourhood{"SouthWestConcave", {W, S, SW}, X, Y, 15},
        Neighbourhood{"SouthEastConcave", {E, S, SE}, X, Y, 17},
        Neighbourhood{"EastSouthWithoutTheirCorner", {E, S}, X, Y, 13},
        Neighbourhood{"NorthWestWithoutTheirCorner", {N, W}, X, Y, 13},
        Neighbourhood{"OppositeSides", {E, W}, X, Y, 13},
        Neighbourhood{"ThreeSides", {E, N, W}, X, Y, 13},
        Neighbourhood{"TopRowWithSpotBelow", {{X, 22}}, X, 23, 1},
        Neighbourhood{"LeftColumnWithSpotEast", {{1, 5}}, 0, 5, 3},
        Neighbourhood{"TopRightCornerWithDiagonal", {{30, 22}}, 31, 23, 2},
        Neighbourhood{"BottomLeftCornerAlone", {}, 0, 0, 13}),
    [](const testing::TestParamInfo<Neighbourhood>& info) { return std::string(info.param.name); });

TEST(Lisser, ReadsOnlyTheSpotMapNeverTilesAlreadyWritten) {
    // One spot: its eight neighbours get the border tiles, everything else stays plain,
    // although each rewritten neighbour is non-zero by the time the next cell is smoothed.
    const Map tiles = lisser(withSpots({{10, 9}}));
    Map expected(32, std::vector<int>(24, 13));
    cell(expected, 10, 9) = 4;
    // The cell above the spot has it to the south, hence 1; the cell below has it to the north,
    // hence 7. Likewise (9, 10) has it to the south-east and gets 0.
    cell(expected, 10, 10) = 1;
    cell(expected, 10, 8) = 7;
    cell(expected, 9, 9) = 3;
    cell(expected, 11, 9) = 5;
    cell(expected, 9, 10) = 0;
    cell(expected, 11, 10) = 2;
    cell(expected, 9, 8) = 6;
    cell(expected, 11, 8) = 8;
    EXPECT_EQ(tiles, expected);
}

namespace {

// A 3 x 6 atlas of 32 px tiles; tile k has its own colour in its upper half and another in
// its lower half, so a cell tells which tile it shows and which way up: k mod 6 sets the red
// and k / 6 the blue, in steps that stay apart on a 16-bit screen too; the green tells the half.
std::uint32_t tileColour(int k, std::uint32_t green) {
    // Both channels stay within a byte, so the shifted fields cannot overlap: tile 17 gets red 10
    // + 45 * 5 = 235 and blue 40 + 80 * 2 = 200.
    const auto red = static_cast<std::uint32_t>(10 + 45 * (k % 6));
    const auto blue = static_cast<std::uint32_t>(40 + 80 * (k / 6));
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}
std::uint32_t upperHalf(int k) { return tileColour(k, 0xC8); }
std::uint32_t lowerHalf(int k) { return tileColour(k, 0x3C); }

TestImage atlas() {
    TestImage image{96, 192, std::vector<std::uint32_t>(96 * 192)};
    for (int py = 0; py < 192; ++py)
        for (int px = 0; px < 96; ++px) {
            // Tiles count along the rows from the top of the image: pixel (40, 70) is in column 1
            // of row 2, so tile 7.
            const int k = (py / 32) * 3 + px / 32;
            image.pixels[static_cast<std::size_t>(py * 96 + px)] = py % 32 < 16 ? upperHalf(k) : lowerHalf(k);
        }
    return image;
}

// One step sideways adds 5 and one step up adds 7, modulo 18, so side neighbours differ, and 18
// successive rows show all 18 tiles, including those smoothing never gives.
int patternTile(int x, int y) { return (5 * x + 7 * y) % 18; }

}

TEST(DrawSol, ShowsEachCellsTileUpright) {
    auto g = makeTestGame({{"tileSet_v2_32x32.png", atlas()}});
    Map& sol = GameProbe::sol(*g);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y) cell(sol, x, y) = patternTile(x, y);

    beginFrame();
    g->drawSol(20.0);
    const Frame frame;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y) {
            // Samples the middle of each half, 8 px from the nearest colour change, so blending at
            // the edges cannot affect the result. A flipped tile would swap the two colours.
            EXPECT_TRUE(colourNear(frame.at(32 * x + 16, 32 * y + 24), upperHalf(patternTile(x, y)))) << x << ", " << y;
            EXPECT_TRUE(colourNear(frame.at(32 * x + 16, 32 * y + 8), lowerHalf(patternTile(x, y)))) << x << ", " << y;
        }
}

// A sheet with see-through texels lets each frame's background show through the ground, so
// no drawn ground is kept for the next frame.
TEST(DrawSol, SeeThroughSheetShowsEachFramesBackground) {
    TestImage sheet = atlas();
    // Keeps the colours and lowers alpha from 0xFF to 0x80, about half.
    for (std::uint32_t& p : sheet.pixels) p = (p & 0xFFFFFF00u) | 0x80u;
    auto g = makeTestGame({{"tileSet_v2_32x32.png", sheet}});
    auto fresh = makeTestGame({{"tileSet_v2_32x32.png", sheet}});
    // Each game has generated its own ground, so it is copied to leave the frame history as the
    // difference under test.
    GameProbe::sol(*fresh) = GameProbe::sol(*g);

    beginFrame();
    // Only the first game ever draws over red. If it reused that picture, its second frame would
    // keep a red tint and differ from the fresh game's.
    fillScreen(1, 0, 0);
    g->drawSol(20.0);
    beginFrame();
    g->drawSol(20.0);
    const std::vector<std::uint8_t> seen = readScreen();
    beginFrame();
    fresh->drawSol(20.0);
    EXPECT_EQ(differingPixels(seen, readScreen()), 0u);
}

TEST(DrawSol, EmitsOneQuadPerCellWithInsetAtlasCoordinates) {
    auto g = makeTestGame();
    Map& sol = GameProbe::sol(*g);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y) cell(sol, x, y) = patternTile(x, y);

    beginFrame();
    // An unusual current colour: the check for green 0.25 on each vertex shows that drawSol draws
    // in its caller's colour.
    glColor4d(0.5, 0.25, 1.0, 1.0);
    const Feedback fb = recordFeedback([&] { g->drawSol(20.0); });
    EXPECT_TRUE(fb.allFinite);
    // Each quad reaches feedback as two triangles, in map order: column by column,
    // bottom row first.
    ASSERT_EQ(fb.polygons.size(), 2u * 768u);
    // The inset moves texture coordinates inward from the tile's edges, away from the neighbouring
    // tiles in the sheet.
    const double d = 0.01;
    std::size_t vertices = 0;
    for (int q = 0; q < 768; ++q) {
        // Quad 25 is column 1, row 1, so tile 12: the first column of the fifth row from the top.
        // As t grows upwards, that tile's lower edge is 1 - 5 / 6 = 1 / 6.
        const int x = q / 24, y = q % 24, k = patternTile(x, y);
        const double s0 = (k % 3) / 3.0;
        const double t0 = 1.0 - (k / 3 + 1) / 6.0;
        const struct { double x, y, s, t; } corners[4] = {
            {32.0 * x, 32.0 * y, s0 + d, t0 + d},
            {32.0 * x, 32.0 * y + 32, s0 + d, t0 + 1 / 6.0 - d},
            {32.0 * x + 32, 32.0 * y + 32, s0 + 1 / 3.0 - d, t0 + 1 / 6.0 - d},
            {32.0 * x + 32, 32.0 * y, s0 + 1 / 3.0 - d, t0 + d},
        };
        std::set<int> found;
        for (std::size_t half = 0; half < 2; ++half)
            for (const FeedbackVertex& v : fb.polygons[static_cast<std::size_t>(2 * q) + half]) {
                // Corners are matched by position, so neither the vertex order nor the diagonal
                // that splits the quad matters. The assertion below also keeps -1 from being used
                // as an index.
                int match = -1;
                for (int c = 0; c < 4; ++c)
                    if (std::abs(v.pos[0] - corners[c].x) < 1e-3 && std::abs(v.pos[1] - corners[c].y) < 1e-3) match = c;
                ASSERT_GE(match, 0) << "cell " << x << ", " << y << " has a vertex at " << v.pos[0] << ", " << v.pos[1];
                EXPECT_NEAR(v.tex[0], corners[match].s, 1e-5) << "cell " << x << ", " << y;
                EXPECT_NEAR(v.tex[1], corners[match].t, 1e-5) << "cell " << x << ", " << y;
                EXPECT_FLOAT_EQ(v.colour[1], 0.25f);
                found.insert(match);
            }
        // Two triangles give six vertices but share two corners; finding all four shows that they
        // are not the same half twice.
        EXPECT_EQ(found.size(), 4u) << "cell " << x << ", " << y;
        vertices += found.size();
    }
    EXPECT_EQ(vertices, 3072u);
}
