#ifndef BENCH_BENCHSCENES_H
#define BENCH_BENCHSCENES_H

#include <cstddef>

#include "Game/Game.h"

// The game states the benchmarks measure. Each is reached through the game's own
// operations (placing turrets, starting waves, releasing and deactivating grunts); only
// the money, the wave clock and the tower's water are set directly.
namespace benchscenes {

// The frame as the main loop draws it: clear, projection, the game, then glFinish so the
// software renderer's work is inside the measurement.
void drawFrame(const Game& game, double mouseX, double mouseY);

// The floor of every frame on this renderer: clear, one full-screen quad of the title
// picture (the game's own, mipmapped) and glFinish.
void drawFloor(const Game& game);

// Leaves the title screen, as the first key press does.
void leaveTitle(Game& game);

// Places `count` turrets through the shop's placement rule, on rings around the tower
// from `radius` outwards (money is granted for them).
void placeTurrets(Game& game, std::size_t count, double radius);

// Starts waves until `wave` is the current one and lets its whole roster in at once
// (the game must be playing: off the title screen).
void releaseWave(Game& game, std::size_t wave);

// Advances the game `frames` steps with nobody at the controls.
void run(Game& game, int frames);

// The released grunt nearest to the tower, or null when none is active.
const Ennemi* nearestGrunt(const Game& game);

// One frame of a player holding the button on the grunt nearest to the tower: the shot,
// then the simulation step. The tower is kept full so that the state does not end in a
// loss while it is measured. Returns the point aimed at.
Vecteur2D holdOnNearest(Game& game);

// Wave 1 cleared: every grunt gone, the wave-end panel coming in.
void clearWave(Game& game);

// `grunts` grunts scattered around the tower between 150 and 450 px, and `turrets`
// turrets within 300 px of it, each having just fired once at the tower: one beam each.
void stress(Game& game, std::size_t grunts, std::size_t turrets);

// `grunts` grunts evenly on a ring of `radius` px around the tower, all walking in.
void ring(Game& game, std::size_t grunts, double radius);

// Wave 20 (60 grunts) walking into 20 turrets; then hold the button with holdOnNearest.
void wave20(Game& game);

// Beams in flight or splashing, over every turret.
std::size_t beamCount(const Game& game);

// Released grunts still active.
std::size_t activeGrunts(const Game& game);

}

#endif
