#ifndef TESSIK_H
#define TESSIK_H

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
// when paused), and the reading of `clock` that the pacing rule (paceFrame, FrameClock.h)
// measures the frame's wait from. `dernierTemps` is the reference kept from the previous
// frame; the frame replaces it. Returns whether the game goes on, and the wait, which the
// frame's loop waits out (MainLoop.h).
FrameOutcome runFrame(LoopState& state, Game& game, Mix_Music* musique, GLuint texturePause, Uint32& dernierTemps,
                      const FrameClock& clock);

// Opens the audio device (44.1 kHz, 16-bit stereo; on failure tells the platform, through
// PlatformStartUp::soundless, and goes on silent: Linux and the page print the mixer's error on
// standard output, the one message the game writes there besides its catch-all "error") and
// allocates the ten mixing channels.
void setUpMixer();

// Starts the title music, repeating forever, at volume 12, and sets the ten channels to 10.
void playTitleMusic();

// Starts a frame: clears it, installs the 0..1024 x 0..768 projection with y up, turns on
// alpha blending and resets the model-view matrix.
void setUpFrame();

// Loads every sound effect and the title music into the sound members of the classes that
// play them, in the game's order; a file that cannot be loaded leaves its member empty and,
// while the mixer is open, is named on standard error with the reason ("the file is missing",
// "not a sound the mixer can read").
void loadSounds();

// Frees them in the game's shutdown order and empties the members.
void freeSounds();

// The game: start-up, the 20 ms frame loop, shutdown; 1 when it could not start, the reason
// told (src/StartUp.h) once SDL has shut down. `ground`
// says whether the drawn ground is kept as a copy of the screen.
int runGame(GroundCache::Copy ground);

// The program's entry, called by SDL's start-up code where SDL has one (on Windows) and by the
// desktop's main elsewhere: the game with its ground kept as a copy. C linkage, as SDL's
// start-up code declares it; the arguments are ignored.
extern "C" int SDL_main(int argc, char** argv);

#endif
