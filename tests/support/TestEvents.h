#ifndef TESTSUPPORT_TESTEVENTS_H
#define TESTSUPPORT_TESTEVENTS_H

#include <SDL.h>

// Input events as SDL reports them, for driving the main loop's event handler.
// Positions are window pixels with y from the top.
namespace testsupport {

inline SDL_Event keyDown(SDLKey key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

inline SDL_Event motion(Uint16 x, Uint16 y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP of button `which`.
inline SDL_Event mouseButton(Uint8 type, Uint8 which, Uint16 x, Uint16 y) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

}

#endif
