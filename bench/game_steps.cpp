// The desktop game's steps a second, in the page benchmark's scenes (bench/web): the game's own
// start-up and frame loop (runFrame on the desktop's clock and sleep, the window, mixer and
// sounds of the game) for SECONDS at the title screen, in wave 1 (left by a click on the title
// screen, as the page's benchmark does) or with GRUNTS grunts walking in on the ring of 250 px
// of the page's bench build. Each frame is one step of the simulation. Prints one JSON object,
// with the machine's load average (1, 5 and 15 minutes) at the start and at the end.
//   quolt_steps title|wave1|grunts SECONDS [GRUNTS]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "BenchScenes.h"
#include "Game/Game.h"
#include "MainLoop.h"
#include "Tessik.h"
#include "sdlglutils.h"
#include "support/TestEvents.h"

namespace {

std::string load() {
    double l[3] = {0, 0, 0};
    getloadavg(l, 3);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", l[0], l[1], l[2]);
    return text;
}

// A left click at window point (x, y), waiting in SDL's queue for the first frame.
void click(Uint16 x, Uint16 y) {
    for (const Uint8 type : {Uint8(SDL_MOUSEBUTTONDOWN), Uint8(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e = testsupport::mouseButton(type, SDL_BUTTON_LEFT, x, y);
        SDL_PushEvent(&e);
    }
}

}

int main(int argc, char** argv) {
    const char* scene = argc > 2 ? argv[1] : "";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    const int grunts = argc > 3 ? std::atoi(argv[3]) : 300;
    const bool known = !std::strcmp(scene, "title") || !std::strcmp(scene, "wave1") || !std::strcmp(scene, "grunts");
    if (!known || seconds < 1 || grunts < 1) {
        std::fprintf(stderr, "usage: quolt_steps title|wave1|grunts SECONDS [GRUNTS]\n");
        return 2;
    }
    if (!std::filesystem::exists("Assets/img")) {
        std::fprintf(stderr, "run from the build tree that holds Assets/ (bench/web/run does)\n");
        return 1;
    }
    SDL_Init(SDL_INIT_VIDEO);
    setUpMixer();
    if (!SDL_SetVideoMode(1024, 768, 32, SDL_OPENGL)) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    Game game(1024, 768);
    loadSounds();
    playTitleMusic();
    if (!std::strcmp(scene, "wave1")) click(512, 576);
    if (!std::strcmp(scene, "grunts")) benchscenes::ring(game, static_cast<std::size_t>(grunts), 250);

    const std::string before = load();
    LoopState state;
    const FrameClock clock = MainLoop::clock();
    Uint32 last = clock.ticks();
    const GLuint pause = loadTexture("Assets/img/PauseButton_64.png", true);
    const Uint32 start = clock.ticks();
    long steps = 0;
    Uint32 elapsed = 0;
    MainLoop::run([&] {
        FrameOutcome outcome = runFrame(state, game, nullptr, pause, last, clock);
        ++steps;
        elapsed = clock.ticks() - start;
        outcome.goOn = elapsed < static_cast<Uint32>(seconds) * 1000;
        return outcome;
    });
    const std::string name = !std::strcmp(scene, "wave1")    ? "wave 1"
                             : !std::strcmp(scene, "grunts") ? std::to_string(grunts) + " grunts"
                                                             : scene;
    std::printf(
        "{\"source\": \"desktop\", \"scene\": \"%s\", \"stepsPerSecond\": %.1f, \"steps\": %ld, \"ms\": %u, "
        "\"gruntsAtEnd\": %zu, \"load\": \"%s\", \"loadAfter\": \"%s\"}\n",
        name.c_str(), 1000.0 * steps / elapsed, steps, elapsed, benchscenes::activeGrunts(game), before.c_str(),
        load().c_str());
    game.releaseGround();
    freeSounds();
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
