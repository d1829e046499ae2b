#ifndef TESTSUPPORT_FIXEDSPAWNSEEDS_H
#define TESTSUPPORT_FIXEDSPAWNSEEDS_H

#include <cstdint>

namespace testsupport {

// While one lives, the grunts' entry points take their seeds from a fixed sequence instead
// of the clock (Game::spawnSeed), so a game is placed the same on every run; the clock's
// source is put back when it is destroyed. One at a time: the sequence is the process's own.
class FixedSpawnSeeds {
public:
    explicit FixedSpawnSeeds(std::uint32_t seed = 1);
    ~FixedSpawnSeeds();
    FixedSpawnSeeds(const FixedSpawnSeeds&) = delete;
    FixedSpawnSeeds& operator=(const FixedSpawnSeeds&) = delete;

    // Starts the sequence again from `seed`.
    static void restart(std::uint32_t seed);

private:
    std::uint32_t (*const previous)();
};

}

#endif
