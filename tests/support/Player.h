#ifndef TESTSUPPORT_PLAYER_H
#define TESTSUPPORT_PLAYER_H

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "Tessik.h"
#include "support/FixedSpawnSeeds.h"

class Game;

namespace testsupport {

// Plays a Game in-process, the way a person would, one main-loop frame per step():
// - leaves the title screen with a key press;
// - whenever the money covers a turret, clicks the shop's turret icon and then the free
//   grid point nearest the tower (at least 70 px from it and 50 px from every turret);
// - between waves, clicks to continue;
// - while playing, holds the left button on the live released grunt nearest the tower,
//   aiming a little ahead of it, and moves on to the next one once enough water is on its
//   way to kill it.
// Every action goes through handleEvent as a real SDL event, so the player exercises the
// main loop's own event path; it never pauses, never restarts and so plays until it loses.
//
// Repeatable: while a Player lives, the grunts' entry points come from a fixed sequence
// (Game::spawnSeed, put back when it is destroyed) and rand() is seeded with `seed`. Seed
// rand() before building the Game as well to get the same ground map. One Player at a time.
class Player {
public:
    explicit Player(Game& game, std::uint32_t seed = 1);

    // One frame as the main loop runs it: the player's events through handleEvent, then,
    // unless paused, Game::shoot at the mouse point while the button is held and the game
    // is playing, and Game::update(0.02).
    void step();

    // Steps until the game is lost or `maxFrames` frames have been played; returns the
    // number of frames played by this call.
    long playUntilLost(long maxFrames);

    // The main loop's switches and mouse point as the player's events left them.
    const LoopState& loop() const;
    // Frames played so far.
    long frames() const;

private:
    struct Pending {
        double expectedHealth = 0;  // the grunt's health once the beams on their way land
        long until = -1;            // frame after which the beams are taken to have missed
    };

    bool buy(std::vector<SDL_Event>& events);
    bool aim(double& x, double& y, std::size_t& target);
    void noteShots(const std::vector<double>& cooldownsBefore, std::size_t target, double x, double y);

    Game& game_;
    LoopState loop_;
    long frames_ = 0;
    std::size_t wave_ = 0;
    std::vector<Pending> pending_;
    FixedSpawnSeeds entryPoints_;
};

}

#endif
