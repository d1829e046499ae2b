// Grunts, beams and waves come and go by the thousand: their pictures are loaded once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Game/Game.h"
#include "support/TestResources.h"
#include "support/TestWindow.h"

namespace {

Beam beam() { return Beam(10.0, 80.0, 300.0, Vecteur2D(100.0, 100.0), 50.0, 10.0, Vecteur2D(1.0, 0.0)); }

TEST(EntityTexturesTest, ThousandsOfEntitiesShareTheFirstOnesPictures) {
    testsupport::openWindow();
    // With the generated pictures when the build tree has them, so that there is something
    // to share; without them every texture is 0 and the count must not move either.
    const std::filesystem::path here = std::filesystem::current_path();
    const char* assets = std::getenv("QUOLT_ASSETS_DIR");
    const bool withPictures = assets && std::filesystem::exists(std::filesystem::path(assets) / "Assets" / "img");
    if (withPictures) std::filesystem::current_path(assets);

    const int atStart = testsupport::liveTextureNames();
    {
        Game game(1024.0, 768.0);
        std::vector<Beam> beams{beam()};
        std::vector<Ennemi> grunts{standardGrunt()};
        game.startNewWave();
        const int afterFirst = testsupport::liveTextureNames();
        if (withPictures) {
            EXPECT_GT(afterFirst, atStart);
        }

        for (int i = 1; i < 1000; ++i) {
            beams.push_back(beam());
            grunts.push_back(standardGrunt());
        }
        for (int i = 1; i < 100; ++i) game.startNewWave();
        ASSERT_EQ(game.getWaves().size(), 101u);
        EXPECT_EQ(testsupport::liveTextureNames(), afterFirst);
    }
    std::filesystem::current_path(here);
}

}
