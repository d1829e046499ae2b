#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/GameProbe.h"
#include "support/TestAssets.h"
#include "support/TestSound.h"
#include "support/TestWindow.h"

using namespace testsupport;

namespace {

const std::uint32_t black = 0x000000FF;
const std::uint32_t rangeRed = 0xFF0000FF;

std::uint32_t ground() { return assetColour("tileSet_v2_32x32.png"); }
std::uint32_t endPanel() { return assetColour("EndRoundPanel_1024.png"); }

Weapon turretAt(double x, double y) { return standardTurret(Vecteur2D(x, y)); }

// A frame as the main loop draws it, with the mouse somewhere harmless by default.
void drawFrame(const Game& g, double mouseX = 1000.0, double mouseY = 20.0) {
    beginFrame();
    g.draw(20.0, mouseX, mouseY);
}

void betweenWaves(Game& g, double secondsSinceWaveEnd) {
    g.setIsInTitleScreen(false);
    GameProbe::isInBetwenWave(g) = true;
    GameProbe::timeBeforeNextWave(g) = TIME_BETTWENN_WAVE - secondsSinceWaveEnd;
}

void lost(Game& g, double secondsSinceLoss) {
    g.setIsInTitleScreen(false);
    GameProbe::loos(g) = true;
    GameProbe::timeLoos(g) = secondsSinceLoss;
}

}

TEST(TitleScreen, ShowsTheTitleImageAndNothingElse) {
    auto g = makeTestGame();
    g->addWeapon(turretAt(300.0, 200.0));
    GameProbe::waves(*g)[0].spawnEnnemi(Vecteur2D(600.0, 600.0));
    g->activeTourelle();
    GameProbe::loos(*g) = true;
    GameProbe::timeLoos(*g) = 10.0;

    drawFrame(*g, 310.0, 200.0);

    const Frame frame;
    int others = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (!colourNear(frame.at(x, y), assetColour("TitleScreen.jpg"))) ++others;
    EXPECT_EQ(others, 0);
}

// The panel's alpha, read as the blend of its colour over the ground at a point where
// nothing else of the panel or the interface is drawn.
struct Fade {
    double seconds;
    double alpha;
};

void PrintTo(const Fade& f, std::ostream* os) { *os << f.seconds << " s"; }

class WaveEndFade : public testing::TestWithParam<Fade> {};

TEST_P(WaveEndFade, PanelAlphaFollowsTheTimeSinceTheWaveEnded) {
    auto g = makeTestGame();
    betweenWaves(*g, GetParam().seconds);
    drawFrame(*g);
    EXPECT_TRUE(colourNear(readPixel(300, 100), blend(endPanel(), GetParam().alpha, ground())));
}

INSTANTIATE_TEST_SUITE_P(Seconds, WaveEndFade,
                         testing::Values(Fade{0.0, 0.0}, Fade{1.0, 0.5}, Fade{2.0, 1.0}, Fade{7.0, 1.0},
                                         Fade{8.0, 0.5}, Fade{9.0, 0.0}, Fade{14.0, 0.0}));

class LostFade : public testing::TestWithParam<Fade> {};

TEST_P(LostFade, BannerAndWavePanelFadeInOverTenSeconds) {
    auto g = makeTestGame();
    lost(*g, GetParam().seconds);
    drawFrame(*g);
    const double a = GetParam().alpha;
    EXPECT_TRUE(colourNear(readPixel(300, 300), blend(assetColour("PressRToRestart_1024x256.png"), a, ground())));
    EXPECT_TRUE(colourNear(readPixel(200, 700), blend(assetColour("WavePanel_512x256.png"), a, ground())));
}

INSTANTIATE_TEST_SUITE_P(Seconds, LostFade,
                         testing::Values(Fade{0.0, 0.0}, Fade{1.0, 0.1}, Fade{5.0, 0.5}, Fade{10.0, 1.0},
                                         Fade{20.0, 1.0}));

// The chart read at points around its centre; 'R' = pollution slice, 'B' = water slice.
struct ChartCase {
    const char* name;
    double waterDepart;
    double pollution;
    const char* slices;  // at 45, 84, 96, 135, 176, 225, 315 and 356 degrees
};

void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class Chart : public testing::TestWithParam<ChartCase> {};

TEST_P(Chart, SplitsTheDiscByThePollutionShare) {
    // The frame disc lies over the chart; a clear one lets the slices show.
    auto g = makeTestGame({{"SkinCircle_512.png", solidImage(0x00000000)}});
    GameProbe::waterDepart(*g) = GetParam().waterDepart;
    GameProbe::tower(*g).addPollution(GetParam().pollution);
    betweenWaves(*g, 5.0);
    drawFrame(*g);

    const double angles[] = {45, 84, 96, 135, 176, 225, 315, 356};
    for (int k = 0; k < 8; ++k) {
        const double a = angles[k] * M_PI / 180.0;
        const int x = static_cast<int>(std::floor(745.0 + 40.0 * std::cos(a)));
        const int y = static_cast<int>(std::floor(376.0 + 40.0 * std::sin(a)));
        const std::uint32_t want = GetParam().slices[k] == 'R' ? assetColour("RedCircle_512.png")
                                                               : assetColour("BlueCircle_512.png");
        EXPECT_TRUE(colourNear(readPixel(x, y), want)) << angles[k] << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shares, Chart,
    testing::Values(ChartCase{"NoPollution", 100.0, 0.0, "BBBBBBBB"},
                    ChartCase{"HalfPolluted", 50.0, 50.0, "RRRRRBBB"},
                    ChartCase{"QuarterPollutedRoundsDownToNinetyDegrees", 74.0, 26.0, "RRBBBBBB"},
                    ChartCase{"NoWaterLeft", 0.0, 30.0, "RRRRRRRR"},
                    ChartCase{"NothingAtAll", 0.0, 0.0, "BBBBBBBB"}),
    [](const testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

// Two grunts foul the tower with the wave's last step: 20 of its 70 units are polluted when
// the report comes up. Only the 50 pure units drain, from 2 to 4 s after the wave's end, with
// a coin and a pour on every 21st draining frame, and only they are paid; the chart keeps
// showing the share 20 / (50 + 20) (11.4 of 40 steps, red up to 99 degrees) while the tower's
// own ratio climbs towards all polluted as its pure water drains away.
TEST(WaveEndReport, APollutedTowerDrainsAndPaysOnlyItsPureWaterAndTheChartKeepsItsShare) {
    HeldMixer mixer{&Game::son_good_job, &Game::son_coinsound, &Game::son_pourwater, &Game::son_cashregister};
    ASSERT_TRUE(mixer.opened);
    auto g = makeTestGame({{"SkinCircle_512.png", solidImage(0x00000000)}});
    Tower& tower = GameProbe::tower(*g);
    Wave lastSteps(0.0);
    lastSteps.addEnnemi(standardGrunt(), 2);
    GameProbe::waves(*g)[0] = lastSteps;
    g->setIsInTitleScreen(false);
    tower.removeWater(30.0);
    g->update(0.02);
    for (Ennemi& grunt : GameProbe::waves(*g)[0].getEnnemisInGame())
        grunt.setPosition(Vecteur2D(tower.getPos()[0] + 30.0, tower.getPos()[1]));
    g->update(0.02);
    ASSERT_TRUE(g->getIsInBetwenWave());
    ASSERT_DOUBLE_EQ(tower.getPollution(), 20.0);
    EXPECT_DOUBLE_EQ(g->getWaterDepart(), 50.0);

    // The chart read at radius 40 around its centre, on either side of the 99-degree boundary.
    const struct {
        double degrees;
        bool polluted;
    } chart[] = {{20, true}, {60, true}, {85, true}, {95, true}, {104, false}, {180, false}, {300, false}};
    auto expectChart = [&](int frame) {
        drawFrame(*g);
        const Frame shown;
        for (const auto& c : chart) {
            const double a = c.degrees * M_PI / 180.0;
            const std::uint32_t want = assetColour(c.polluted ? "RedCircle_512.png" : "BlueCircle_512.png");
            EXPECT_TRUE(colourNear(shown.at(static_cast<int>(std::floor(745.0 + 40.0 * std::cos(a))),
                                            static_cast<int>(std::floor(376.0 + 40.0 * std::sin(a)))),
                                   want))
                << c.degrees << " degrees, frame " << frame;
        }
    };

    int drainStart = -1, payout = -1;
    std::vector<int> coins;
    for (int k = 1; k <= 300; ++k) {
        const int coinsBefore = HeldMixer::plays(Game::son_coinsound);
        const int moneyBefore = g->getArgent();
        g->update(0.02);
        ASSERT_DOUBLE_EQ(tower.getPollution(), 20.0) << "frame " << k;
        if (drainStart < 0 && tower.getPureWaterLeft() < 50.0) drainStart = k;
        if (HeldMixer::plays(Game::son_coinsound) != coinsBefore) coins.push_back(k);
        if (g->getArgent() != moneyBefore) {
            EXPECT_EQ(payout, -1) << "paid twice";
            payout = k;
        }
        if (k == 150) {
            EXPECT_NEAR(tower.getPureWaterLeft(), 25.0, 0.6) << "halfway through the drain";
        }
        if (k == 199) {
            EXPECT_NEAR(tower.getPureWaterLeft(), 0.5, 0.6) << "the drain's last frame";
        }
        if (k == 100 || k == 150 || k == 250) expectChart(k);
    }
    EXPECT_EQ(drainStart, 101);
    EXPECT_EQ(coins, (std::vector<int>{drainStart + 20, drainStart + 41, drainStart + 62, drainStart + 83}));
    EXPECT_EQ(HeldMixer::plays(Game::son_pourwater), 4);
    EXPECT_GE(payout, 200);
    EXPECT_LE(payout, 202);
    EXPECT_EQ(HeldMixer::plays(Game::son_cashregister), 1);
    EXPECT_NEAR(g->getArgentGain(), 50.0 * 20.0, 1.0);
    EXPECT_EQ(g->getArgent(), static_cast<int>(2000 + g->getArgentGain()));
    EXPECT_NEAR(tower.getWater(), 20.0 + 0.5, 0.6) << "the polluted water and the last pure drop stay";
}

struct WaveNumber {
    std::size_t currentWave;
    int tens;
    int units;
};

void PrintTo(const WaveNumber& w, std::ostream* os) { *os << "currentWave " << w.currentWave; }

class WavePanel : public testing::TestWithParam<WaveNumber> {};

TEST_P(WavePanel, ShowsTheLastTwoDigitsOfTheWaveNumber) {
    auto g = makeTestGame();
    GameProbe::currentWave(*g) = GetParam().currentWave;
    GameProbe::timeBeforeNextWave(*g) = TIME_BETTWENN_WAVE - 5.0;
    GameProbe::timeLoos(*g) = 10.0;

    for (const bool lostScreen : {false, true}) {
        beginFrame();
        if (lostScreen)
            GameProbe::drawLoosScreen(*g);
        else
            GameProbe::drawRoudEnd(*g);
        const Frame frame;
        EXPECT_EQ(digitShown(frame.at(682, 609)), GetParam().units) << "lost screen " << lostScreen;
        EXPECT_EQ(digitShown(frame.at(618, 609)), GetParam().tens) << "lost screen " << lostScreen;
        // Nothing left of the tens: a third digit never shows.
        EXPECT_TRUE(colourNear(frame.at(554, 609), assetColour("WavePanel_512x256.png")));
        // The units digit ends at 714 px, past the panel's right edge.
        EXPECT_EQ(digitShown(frame.at(716, 609)), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WavePanel,
                         testing::Values(WaveNumber{0, 0, 1}, WaveNumber{8, 0, 9}, WaveNumber{9, 1, 0},
                                         WaveNumber{122, 2, 3}));

TEST(WaveEndPanel, ShowsTheWholeMoneyGainedDoubledAroundItsAnchor) {
    auto g = makeTestGame();
    GameProbe::argentGain(*g) = 1199.7;
    GameProbe::timeBeforeNextWave(*g) = TIME_BETTWENN_WAVE - 5.0;
    beginFrame();
    GameProbe::drawRoudEnd(*g);
    const Frame frame;

    // The counter's anchor (964, 698) lands at (588, 296) and its 13.3 px digits are doubled.
    const double w = 2 * 32.0 / 2.4;
    const int shown[] = {9, 9, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(digitShown(frame.at(static_cast<int>(588 + (0.5 - i) * w), 322)), shown[i]) << "digit " << i;
    EXPECT_EQ(digitShown(frame.at(613, 322)), 9);
    EXPECT_EQ(digitShown(frame.at(601, 345)), 9);
    EXPECT_EQ(digitShown(frame.at(601, 297)), 9);
    EXPECT_TRUE(colourNear(frame.at(616, 322), endPanel()));
    EXPECT_TRUE(colourNear(frame.at(601, 351), endPanel()));
    EXPECT_TRUE(colourNear(frame.at(601, 294), endPanel()));
    // The currency sign, a doubled 26.7 px square, from 401.3 to 454.7.
    EXPECT_TRUE(colourNear(frame.at(428, 322), assetColour("DollarSign_64.png")));
    EXPECT_TRUE(colourNear(frame.at(399, 322), endPanel()));
}

TEST(WaveEndPanel, NumbersFadeWithThePanel) {
    auto g = makeTestGame();
    GameProbe::argentGain(*g) = 9.0;
    betweenWaves(*g, 1.0);
    beginFrame();
    GameProbe::drawRoudEnd(*g);
    const Frame frame;

    const std::uint32_t panel = blend(endPanel(), 0.5, black);
    EXPECT_TRUE(colourNear(frame.at(601, 322), blend(digitColour(9), 0.5, panel), 4));
    const std::uint32_t wavePanel = blend(assetColour("WavePanel_512x256.png"), 0.5, panel);
    EXPECT_TRUE(colourNear(frame.at(656, 609), blend(digitColour(1), 0.5, wavePanel), 4));
}

TEST(WaveEndPanel, FillsTheWindowWithTheMiddleThreeQuartersOfItsImage) {
    // The image's top and bottom eighths have their own colour; they stay off screen.
    const std::uint32_t middle = 0x50A0F0FF, edge = 0xF0A050FF;
    TestImage panel{8, 64, std::vector<std::uint32_t>(8 * 64, middle)};
    for (int x = 0; x < 8; ++x)
        for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63})
            panel.pixels[static_cast<std::size_t>(row * 8 + x)] = edge;
    auto g = makeTestGame({{"EndRoundPanel_1024.png", panel}});
    GameProbe::timeBeforeNextWave(*g) = TIME_BETTWENN_WAVE - 5.0;
    beginFrame();
    GameProbe::drawRoudEnd(*g);
    for (int y : {20, 384, 748}) EXPECT_TRUE(colourNear(readPixel(100, y), middle)) << y;
}

TEST(WaveEndPanel, FrameDiscLiesOverTheChartShiftedRightAndUp) {
    auto g = makeTestGame();
    GameProbe::waterDepart(*g) = 100.0;
    GameProbe::timeBeforeNextWave(*g) = TIME_BETTWENN_WAVE - 5.0;
    beginFrame();
    GameProbe::drawRoudEnd(*g);
    const std::uint32_t frame = assetColour("SkinCircle_512.png");
    EXPECT_TRUE(colourNear(readPixel(765, 381), frame));
    EXPECT_TRUE(colourNear(readPixel(805, 381), frame));  // outside the chart, inside the frame
    EXPECT_TRUE(colourNear(readPixel(705, 376), assetColour("BlueCircle_512.png")));  // the reverse
    EXPECT_TRUE(colourNear(readPixel(820, 381), endPanel()));
}

enum class Screen { Playing, BetweenWaves, Lost };

struct Hover {
    const char* name;
    Screen screen;
    double distance;
    bool shown;
};

void PrintTo(const Hover& h, std::ostream* os) { *os << h.name; }

class HoverRange : public testing::TestWithParam<Hover> {};

TEST_P(HoverRange, ShowsTheTurretRangeOnlyWhilePlayingAndStrictlyCloserThan40) {
    auto g = makeTestGame();
    g->addWeapon(turretAt(300.0, 200.0));
    g->setIsInTitleScreen(false);
    // Both overlays fully transparent, so only the disc could change the ground.
    if (GetParam().screen == Screen::BetweenWaves) betweenWaves(*g, 0.0);
    if (GetParam().screen == Screen::Lost) lost(*g, 0.0);

    drawFrame(*g, 300.0 + GetParam().distance, 200.0);

    // 250 px above the turret: inside its 300 px range, outside its picture.
    const std::uint32_t want = GetParam().shown ? blend(rangeRed, 0.1, ground()) : ground();
    EXPECT_TRUE(colourNear(readPixel(300, 450), want));
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, HoverRange,
    testing::Values(Hover{"PlayingJustInside", Screen::Playing, 39.9, true},
                    Hover{"PlayingAtForty", Screen::Playing, 40.0, false},
                    Hover{"PlayingOnTheTurret", Screen::Playing, 0.0, true},
                    Hover{"BetweenWaves", Screen::BetweenWaves, 39.9, false},
                    Hover{"Lost", Screen::Lost, 39.9, false}),
    [](const testing::TestParamInfo<Hover>& info) { return std::string(info.param.name); });

// The disc is centred on the turret, not on the mouse 39.6 px off it diagonally (nor on the
// mouse's grid point): along that diagonal its edge lies 300 px from the turret on both sides,
// where a disc around the mouse would reach 40 px further on one side and stop short on the other.
TEST(HoverRange, TheDiscIsCentredOnTheTurret) {
    auto g = makeTestGame();
    g->addWeapon(turretAt(400.0, 400.0));
    g->setIsInTitleScreen(false);
    drawFrame(*g, 428.0, 428.0);
    const Frame frame;

    const std::uint32_t disc = blend(rangeRed, 0.1, ground());
    for (const double degrees : {45.0, 135.0, 225.0, 315.0})
        for (const double radius : {295.0, 305.0}) {
            const double a = degrees * M_PI / 180.0;
            const int x = static_cast<int>(std::floor(400.0 + radius * std::cos(a)));
            const int y = static_cast<int>(std::floor(400.0 + radius * std::sin(a)));
            EXPECT_TRUE(colourNear(frame.at(x, y), radius < 300.0 ? disc : ground()))
                << degrees << " degrees, " << radius << " px from the turret";
        }
}

TEST(FrameComposition, LayersGroundTowerGruntsTurretsAndInterfaceInThatOrder) {
    auto g = makeTestGame();
    g->setIsInTitleScreen(false);
    // A stack that overlaps step by step under the shop panel (896..1024 x 412..668):
    // tower 816..944 x 366..494, grunt 854..886 x 414..446, turret 880..944 x 398..462.
    GameProbe::tower(*g).setPosition(Vecteur2D(880.0, 430.0));
    GameProbe::waves(*g)[0].spawnEnnemi(Vecteur2D(870.0, 430.0));
    g->addWeapon(turretAt(912.0, 430.0));

    drawFrame(*g, 100.0, 700.0);
    const Frame frame;

    EXPECT_TRUE(colourNear(frame.at(800, 430), ground()));
    EXPECT_TRUE(colourNear(frame.at(830, 430), assetColour("QuoltTower_front_128.PNG")));
    EXPECT_TRUE(colourNear(frame.at(860, 430), assetColour("QuoltDefense_grunts.PNG")));
    EXPECT_TRUE(colourNear(frame.at(883, 430), assetColour("WaterTurret_64x64.PNG")));
    EXPECT_TRUE(colourNear(frame.at(890, 400), assetColour("WaterTurret_64x64.PNG")));
    EXPECT_TRUE(colourNear(frame.at(920, 430), assetColour("WeaponPanel_128x256.png")));
    // The rest of the interface over the ground: bottle frame and money panel.
    EXPECT_TRUE(colourNear(frame.at(32, 300), assetColour("BottleGauge_128x1024.png")));
    EXPECT_TRUE(colourNear(frame.at(850, 740), assetColour("MoneyPanel_512x256.png")));
}

// The placement preview lies over the grunts and under the turrets: a grunt and a turret
// each reach into the translucent icon, away from the mouse so no hover range shows.
TEST(FrameComposition, ThePlacementPreviewLiesOverTheGruntsAndUnderTheTurrets) {
    auto g = makeTestGame();
    g->setIsInTitleScreen(false);
    // The mouse at (300, 300) snaps to (288, 288): the icon covers 256..320 x 256..320.
    // Grunt 244..276 x 272..304; turret 308..372 x 256..320, 41.8 px from the mouse.
    GameProbe::waves(*g)[0].spawnEnnemi(Vecteur2D(260.0, 288.0));
    g->addWeapon(turretAt(340.0, 288.0));
    g->activeTourelle();

    drawFrame(*g, 300.0, 300.0);
    const Frame frame;

    const auto preview = [](std::uint32_t under) {
        return blend(rangeRed, 0.1, blend(assetColour("TurretIcon_64.png"), 0.4, under));
    };
    EXPECT_TRUE(colourNear(frame.at(288, 288), preview(ground())));
    EXPECT_TRUE(colourNear(frame.at(265, 288), preview(assetColour("QuoltDefense_grunts.PNG"))));
    EXPECT_TRUE(colourNear(frame.at(315, 288), assetColour("WaterTurret_64x64.PNG")));
    EXPECT_TRUE(colourNear(frame.at(250, 288), blend(rangeRed, 0.1, assetColour("QuoltDefense_grunts.PNG"))));
}
