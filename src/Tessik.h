#ifndef TESSIK_H
#define TESSIK_H

#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include <GL/gl.h>

#include "FrameClock.h"
#include "Game/GroundCache.h"

class Game;

// The main loop's own switches and the last mouse point (drawing coordinates, y up).
struct LoopState {
    bool continuer = true;
    bool pause = false;
    bool clic = false;
    int coord_souris_x = 0;
    int coord_souris_y = 0;
    bool gameStart = false;  // a key press in this frame has just left the title screen
};

// Turns one input event into changes of the loop state and calls on the game;
// `musique` is the in-game music started when the title screen is left.
void handleEvent(LoopState& state, Game& game, const SDL_Event& event, Mix_Music* musique);

// One frame of the main loop: the pending events, then unless paused the shot of a held
// button while playing and the 0.02 s simulation step, the drawing (with the pause button
// when paused), and the wait the pacing rule gives (paceFrame, FrameClock.h), through `clock`.
// `dernierTemps` is the reference kept from the previous frame; the frame replaces it.
void runFrame(LoopState& state, Game& game, Mix_Music* musique, GLuint texturePause, Uint32& dernierTemps,
              const FrameClock& clock);

// Opens the audio device (44.1 kHz, 16-bit stereo; on failure prints the mixer's error and
// goes on silent) and allocates the ten mixing channels.
void setUpMixer();

// Starts the title music, repeating forever, at volume 12, and sets the ten channels to 10.
void playTitleMusic();

// Starts a frame: clears it, installs the 0..1024 x 0..768 projection with y up, turns on
// alpha blending and resets the model-view matrix.
void setUpFrame();

// What start-up finds before it opens the game's window, each read once, and how the window
// fared once it was tried.
struct Surroundings {
    bool assets = true;        // ./Assets is a folder
    std::string assetsFolder;  // the folder looked for, in full
    std::string videoDriver;   // SDL's video driver; empty where it started none
    bool unseen = false;       // that driver draws where nobody sees it (see unseenVideoDriver)
    bool desktop = false;      // SDL has a window manager there: a display was reached
    int depth = 0;             // the screen's colour depth; 0 where SDL cannot describe it
    std::string sdl;           // the SDL library as it reports itself ("SDL 1.2.15")
    bool classicSdl = false;   // the classic SDL 1.2, not sdl12-compat
    bool windowRefused = false;
    std::string windowError;  // SDL's reason then
};

// The message for the first reason not to start that holds, as printed on standard error:
// the folder of Assets missing, no display, a screen too deep for the classic SDL, then a
// refused window, on a screen of another depth or not. Empty when none holds.
std::string refusal(const Surroundings& here);

// True when SDL's video driver `driver` draws where no person can see (offscreen, dummy,
// evdev) and `asked`, the SDL_VIDEODRIVER setting (null when unset; SDL 2 takes a comma list),
// does not name it: a driver the player asked for is theirs to use.
bool unseenVideoDriver(const char* driver, const char* asked);

// Loads every sound effect and the title music into the sound members of the classes that
// play them, in the game's order; a file that cannot be loaded leaves its member empty.
void loadSounds();

// Frees them in the game's shutdown order and empties the members.
void freeSounds();

// The game: start-up, the 20 ms frame loop, shutdown; 1 when it could not start. `ground`
// says whether the drawn ground is kept as a copy of the screen.
int runGame(GroundCache::Copy ground);

// The program's entry, called by SDL's start-up code where SDL has one (on Windows) and by the
// desktop's main elsewhere: the game with its ground kept as a copy. C linkage, as SDL's
// start-up code declares it; the arguments are ignored.
extern "C" int SDL_main(int argc, char** argv);

#endif
