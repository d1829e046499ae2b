// Holds the desktop game still at one frame of its play, for a screenshot of that very moment:
// preloaded into the game (tests/web/native-frames.sh), it waits for SIGUSR1, then counts the
// frames drawn from the one that handled the next press of a mouse button and, once frame
// QUOLT_HOLD_FRAME of them is on the screen, stops the game (SIGSTOP) until the test lets it
// go on (SIGCONT). The game's frames step its play by a fixed time, so the page, held at the
// same count, shows the same moment.
#include <SDL.h>
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t armed = 0;
int framesSincePress = -1;  // -1 until the press

__attribute__((constructor)) void armOnSignal() {
    struct sigaction action {};
    action.sa_handler = [](int) { armed = 1; };
    sigaction(SIGUSR1, &action, nullptr);
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    static const auto poll = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int got = poll(event);
    if (got && event && event->type == SDL_MOUSEBUTTONDOWN && armed && framesSincePress < 0) framesSincePress = 0;
    return got;
}

extern "C" void SDL_GL_SwapBuffers() {
    static const auto swap = real<void (*)()>("SDL_GL_SwapBuffers");
    static const int hold = std::atoi(std::getenv("QUOLT_HOLD_FRAME") ? std::getenv("QUOLT_HOLD_FRAME") : "0");
    swap();
    if (framesSincePress < 0 || ++framesSincePress != hold) return;
    // Pumping the events sends what the swap left in the connection to the X server.
    SDL_PumpEvents();
    std::raise(SIGSTOP);
}
