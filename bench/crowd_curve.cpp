// The cost of a crowd: grunts on a ring of 250 px around the tower, from 30 to 3,000, and
// wave 20 with its 20 turrets firing. For each, the median over 20 frames of the simulation
// step alone and of the step plus the drawn frame, next to the median of the floor measured
// between those frames: a clear, one full-screen textured quad and glFinish, the least any
// frame costs on this renderer. Writes one CSV row per scene and run.
//   quolt_crowd RUNS FILE.csv

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "BenchScenes.h"
#include "Game/Game.h"
#include "support/FixedSpawnSeeds.h"
#include "support/TestWindow.h"

using namespace benchscenes;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Medians {
    double update, frame, floor;
};

// 5 frames to warm up, then 20 measured: the step alone, the step and its drawn frame, the
// floor; each frame of the game is one player frame, `step` included.
Medians measure(Game& game, const std::function<Vecteur2D()>& step) {
    std::vector<double> update, frame, floor;
    for (int i = 0; i < 25; ++i) {
        Clock::time_point t = Clock::now();
        step();
        const double u = msSince(t);
        t = Clock::now();
        const Vecteur2D aim = step();
        drawFrame(game, aim[0], aim[1]);
        const double f = msSince(t);
        t = Clock::now();
        drawFloor(game);
        const double fl = msSince(t);
        if (i < 5) continue;
        update.push_back(u);
        frame.push_back(f);
        floor.push_back(fl);
    }
    return {median(update), median(frame), median(floor)};
}

}

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: quolt_crowd RUNS FILE.csv\n");
        return 2;
    }
    if (!std::filesystem::exists("Assets/img")) {
        std::fprintf(stderr, "run from the build tree that holds Assets/ (bench/run does)\n");
        return 1;
    }
    testsupport::openWindow();
    const testsupport::FixedSpawnSeeds entryPoints;
    const SDL_version* v = SDL_Linked_Version();
    const std::string sdl = std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);

    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "sdl,run,scene,grunts,update_ms,frame_ms,floor_ms\n");
    srand(1);
    Game game(1024.0, 768.0);
    const std::size_t counts[] = {30, 99, 300, 1002, 3000};
    for (int run = 1; run <= std::atoi(argv[1]); ++run) {
        for (std::size_t n : counts) {
            game.restart();
            ring(game, n, 250);
            const Medians m = measure(game, [&] {
                game.update(0.02);
                return game.getTower().getPos();
            });
            std::fprintf(out, "%s,%d,ring,%zu,%.4f,%.4f,%.4f\n", sdl.c_str(), run, n, m.update, m.frame, m.floor);
        }
        game.restart();
        testsupport::FixedSpawnSeeds::restart(1);
        srand(1);
        wave20(game);
        const Medians m = measure(game, [&] { return holdOnNearest(game); });
        std::fprintf(out, "%s,%d,wave20,%zu,%.4f,%.4f,%.4f\n", sdl.c_str(), run, activeGrunts(game), m.update, m.frame,
                     m.floor);
        std::fflush(out);
    }
    std::fclose(out);
    return 0;
}
