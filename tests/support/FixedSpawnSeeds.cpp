#include "support/FixedSpawnSeeds.h"

#include "Game/Game.h"

namespace testsupport {

namespace {

std::uint32_t g_state = 1;

// A linear congruential step: cheap, and the same on every machine.
std::uint32_t nextSeed() {
    g_state = g_state * 1664525u + 1013904223u;
    return g_state;
}

}

FixedSpawnSeeds::FixedSpawnSeeds(std::uint32_t seed) : previous(Game::spawnSeed) {
    g_state = seed;
    Game::spawnSeed = nextSeed;
}

FixedSpawnSeeds::~FixedSpawnSeeds() { Game::spawnSeed = previous; }

void FixedSpawnSeeds::restart(std::uint32_t seed) { g_state = seed; }

}
