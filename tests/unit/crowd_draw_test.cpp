// A wave draws its grunts in batches; the screen must be byte for byte what each grunt's own
// draw gives, in scenes of the game's own pictures: overlapping walking, exploding and
// glitched grunts, gone ones between them, beams in flight and splashing, turrets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <unistd.h>

#include <GL/gl.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Wave/Wave.h"
#include "support/BuildAssetsTest.h"
#include "support/GameProbe.h"
#include "support/TestWindow.h"

namespace {

// The game's scene in Game::draw's order, the grunts drawn by `grunts`, from `tint` on.
std::vector<std::uint8_t> frame(const Game& game, bool ground, const double tint[4],
                                const std::function<void()>& grunts) {
    testsupport::beginFrame();
    if (ground) game.drawSol(20.0);
    game.getTower().draw(20.0);
    glColor4dv(tint);
    grunts();
    for (const Weapon* w : game.getWeapons()) w->draw(20.0);
    return testsupport::readScreen();
}

// `count` grunts heaped around (cx, cy) in every state: walking in each direction and frame,
// exploding at each frame (glitched or not), and a few gone.
Wave crowd(const Game& game, std::mt19937& rng, int count, double cx, double cy, double spread) {
    std::uniform_real_distribution<double> offset(-spread, spread), unit(0, 1);
    Wave wave(1.0);
    wave.addEnnemi(standardGrunt(), static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) wave.spawnEnnemi(Vecteur2D(cx + offset(rng), cy + offset(rng)));
    for (Ennemi& e : wave.getEnnemisInGame()) {
        const double state = unit(rng);
        e.update(0.17 * std::floor(4 * unit(rng)), game);  // a walk frame
        if (state < 0.4) {
            std::srand(static_cast<unsigned>(rng()));
            e.removeHealth(100.0);  // glitched about one time in five
            e.update(0.31, game);
            for (int f = static_cast<int>(7 * unit(rng)); f > 0; --f) e.update(0.02, game);
        } else if (state < 0.45) {
            e.onCollideTower(nullptr);
        }
    }
    return wave;
}

struct Scene {
    const char* name;
    int grunts;
    double spread;
    int turrets;
    bool ground;
    double tint[4];
};

void expectSamePixels(const Scene* scenes, std::size_t count) {
    std::mt19937 rng(7);
    for (const Scene& s : std::vector<Scene>(scenes, scenes + count)) {
        SCOPED_TRACE(s.name);
        Game game(1024.0, 768.0);
        game.setIsInTitleScreen(false);
        GameProbe::waves(game)[0] = crowd(game, rng, s.grunts, 512, 352, s.spread);
        const Wave& wave = game.getWaves()[0];

        // Turrets among the grunts, each with beams in flight and splashed ones.
        std::uniform_real_distribution<double> around(-250, 250);
        for (int t = 0; t < s.turrets; ++t) {
            game.addWeapon(Weapon(Vecteur2D(512 + around(rng), 352 + around(rng)), "", 1.0, 300.0, 300.0, 50.0, 0.0,
                                  10.0, 10.0, 80.0));
            Weapon* w = GameProbe::weapons(game).back();
            for (int b = 0; b < 6; ++b) {
                w->shoot(Vecteur2D(512 + around(rng), 352 + around(rng)), GameProbe::tower(game));
                w->update(0.3, game);
            }
            for (std::size_t b = 0; b < w->getBeams().size(); b += 2) w->getBeams()[b]->onCollideEnnemi(nullptr);
            w->update(0.31, game);
        }

        const std::vector<std::uint8_t> batched = frame(game, s.ground, s.tint, [&] { wave.draw(20.0); });
        const std::vector<std::uint8_t> single = frame(game, s.ground, s.tint, [&] {
            for (const Ennemi& e : wave.getEnnemisInGame()) e.draw(20.0);
        });
        const std::vector<std::uint8_t> without = frame(game, s.ground, s.tint, [] {});
        EXPECT_GT(testsupport::differingPixels(single, without), 20000u) << "the grunts cover the ground";
        EXPECT_EQ(testsupport::differingPixels(batched, single), 0u);
    }
}

class CrowdDrawTest : public testsupport::BuildAssetsTest {};

TEST_F(CrowdDrawTest, BatchedWaveGivesTheSamePixelsAsEachGruntsOwnDraw) {
    const Scene scenes[] = {
        {"a dense heap of every state", 400, 120, 0, true, {1, 1, 1, 1}},
        {"a loose crowd under fire", 150, 300, 8, true, {1, 1, 1, 1}},
        {"drawn from a tinted colour", 200, 200, 3, true, {0.5, 0.8, 1.0, 0.6}},
    };
    expectSamePixels(scenes, 3);
}

// Without their pictures both sheets are texture 0 and every sprite a plain square: only
// the shift tells a walking grunt's from a burst's, and a batch must not mix them.
TEST_F(CrowdDrawTest, GruntsWithoutTheirPicturesToo) {
    ASSERT_EQ(chdir(testsupport::tempDir().c_str()), 0);
    const Scene scenes[] = {{"no pictures, on black", 150, 250, 2, false, {0.9, 0.3, 0.3, 0.5}}};
    expectSamePixels(scenes, 1);
}

}
