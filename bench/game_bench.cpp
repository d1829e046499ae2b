// Frame-time benchmarks of the real game in a real OpenGL window (Mesa's software renderer
// under Xvfb). The frame budget is 20 ms; see the Performance section of README.md.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>

#include <sys/resource.h>

#include <GL/gl.h>

#include "BenchScenes.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "support/FixedSpawnSeeds.h"
#include "support/GameProbe.h"
#include "support/TestResources.h"
#include "support/TestShutdown.h"
#include "support/TestSound.h"
#include "support/TestWindow.h"

using namespace benchscenes;

namespace {

// One Game for the whole run, as in the real program: a Game loads its textures once and
// never releases them, so the scenes are rebuilt on it through restart().
Game& game() {
    static Game* shared = [] {
        srand(1);
        return new Game(1024.0, 768.0);
    }();
    return *shared;
}

enum class Scene { Title, Wave1, Wave20, BetweenWaves, Stress };

struct Setup {
    int frames;  // how many frames the scene stays what it is meant to be
    bool hold;   // the player holds the button on the nearest grunt
};

Setup build(Scene scene) {
    Game& g = game();
    g.restart();
    testsupport::FixedSpawnSeeds::restart(1);  // every build of a scene is the same game
    srand(1);
    switch (scene) {
        case Scene::Title:
            return {500, false};
        case Scene::Wave1:
            leaveTitle(g);
            placeTurrets(g, 2, 100);
            releaseWave(g, 1);
            run(g, 1500);  // the grunts walk into the turrets' range
            return {250, true};
        case Scene::Wave20:
            wave20(g);
            return {100, true};
        case Scene::BetweenWaves:
            placeTurrets(g, 2, 100);
            clearWave(g);
            return {250, false};
        case Scene::Stress:
            stress(g, 1000, 200);
            return {50, false};
    }
    return {0, false};
}

template <bool Draw>
void sceneBenchmark(benchmark::State& state, Scene scene) {
    Setup setup{0, false};
    double grunts = 0, beams = 0;
    for (auto _ : state) {
        if (setup.frames == 0) {
            state.PauseTiming();
            setup = build(scene);
            state.ResumeTiming();
        }
        --setup.frames;
        Game& g = game();
        Vecteur2D aim = g.getTower().getPos();
        if (setup.hold)
            aim = holdOnNearest(g);
        else
            g.update(0.02);
        if (Draw) drawFrame(g, aim[0], aim[1]);
        grunts += static_cast<double>(activeGrunts(g));
        beams += static_cast<double>(beamCount(g));
    }
    state.counters["grunts"] = benchmark::Counter(grunts, benchmark::Counter::kAvgIterations);
    state.counters["beams"] = benchmark::Counter(beams, benchmark::Counter::kAvgIterations);
}

// The floor the frames are compared with, on the same Game's title picture.
void BM_Floor(benchmark::State& state) {
    for (auto _ : state) drawFloor(game());
}

void BM_Update(benchmark::State& state, Scene scene) { sceneBenchmark<false>(state, scene); }
void BM_Frame(benchmark::State& state, Scene scene) { sceneBenchmark<true>(state, scene); }

// Construction of a Game and its first drawn frame, from cold: every texture the
// iteration made (shared pictures included) is deleted again before the next one.
void BM_StartUp(benchmark::State& state) {
    const std::set<GLuint> before = testsupport::liveTextureNameSet();
    for (auto _ : state) {
        {
            Game fresh(1024.0, 768.0);
            drawFrame(fresh, 0, 0);  // the title screen, as the program's first frame
        }
        state.PauseTiming();
        for (GLuint n : testsupport::liveTextureNameSet())
            if (!before.count(n)) glDeleteTextures(1, &n);
        state.ResumeTiming();
    }
}

// One Game::shoot that makes one beam; the turret's cooldown is run out between shots.
void BM_Shot(benchmark::State& state) {
    Game& g = game();
    g.restart();
    leaveTitle(g);
    placeTurrets(g, 1, 100);
    Weapon& turret = *GameProbe::weapons(g).front();
    Tower& tower = GameProbe::tower(g);
    const Vecteur2D target = turret.getPos() + Vecteur2D(150.0, 0.0);
    const int namesBefore = testsupport::liveTextureNames();
    for (auto _ : state) {
        state.PauseTiming();
        turret.update(1.0, g);
        tower.refil(tower.getCapacity());
        state.ResumeTiming();
        g.shoot(target);
    }
    if (turret.getBeams().empty()) state.SkipWithError("the turret did not fire");
    state.counters["new_textures"] = testsupport::liveTextureNames() - namesBefore;
}

// A long game: 20 turrets hosing the nearest grunt, the player clicking on at once after
// each wave, until 10,000 shots and 50 waves; every 200th frame is drawn. Memory and
// texture names are read after the first 5 waves (warm) and at the end.
void BM_LongRun(benchmark::State& state) {
    for (auto _ : state) {
        Game& g = game();
        g.restart();
        leaveTitle(g);
        placeTurrets(g, 20, 160);
        long shots = 0, frames = 0, warmKiB = 0;
        int warmNames = 0;
        bool warm = false;
        while (shots < 10000 || g.getCurrentWave() < 50) {
            if (g.getIsInBetwenWave() && !g.isContinueToPlay()) g.setContinueToPlay(true);
            const double before = g.getTower().getWater();
            const Ennemi* target = nearestGrunt(g);
            const Vecteur2D aim = target ? target->getPos() : g.getTower().getPos();
            g.shoot(aim);
            shots += static_cast<long>(before - g.getTower().getWater() + 0.5);
            g.update(0.02);
            // Keep the tower from running dry: the run is about wear, not about losing.
            Tower& tower = GameProbe::tower(g);
            if (tower.getPureWaterLeft() < 40) tower.refil(tower.getCapacity());
            if (++frames % 200 == 0) drawFrame(g, aim[0], aim[1]);
            if (!warm && g.getCurrentWave() == 5) {
                warm = true;
                warmKiB = testsupport::residentKiB();
                warmNames = testsupport::liveTextureNames();
            }
        }
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["shots"] = static_cast<double>(shots);
        state.counters["waves"] = static_cast<double>(g.getCurrentWave());
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["maxrss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["rss_growth_MiB"] = static_cast<double>(testsupport::residentKiB() - warmKiB) / 1024.0;
        state.counters["textures_warm"] = warmNames;
        state.counters["textures_end"] = testsupport::liveTextureNames();
    }
}

}

// The long run first: its peak memory is then the game's alone.
BENCHMARK(BM_LongRun)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUp)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, title, Scene::Title)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, wave1, Scene::Wave1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, wave20_20turrets, Scene::Wave20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, between_waves, Scene::BetweenWaves)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Update, stress_1000grunts_200beams, Scene::Stress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, title, Scene::Title)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, wave1, Scene::Wave1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, wave20_20turrets, Scene::Wave20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, between_waves, Scene::BetweenWaves)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, stress_1000grunts_200beams, Scene::Stress)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!std::filesystem::exists("Assets/img")) {
        std::fprintf(stderr, "run from the build tree that holds Assets/ (bench/run does)\n");
        return 1;
    }
    testsupport::openWindow();
    benchmark::AddCustomContext("renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Entry points from a fixed sequence: every run measures the same game.
    const testsupport::FixedSpawnSeeds entryPoints;

    // The sounds play as in the game (the mixer's dummy driver under bench/run).
    testsupport::withGameSounds([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    testsupport::shutDownSdl();
    return 0;
}
