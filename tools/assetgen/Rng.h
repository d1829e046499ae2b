#ifndef ASSETGEN_RNG_H
#define ASSETGEN_RNG_H

#include <cstdint>

// Small seeded generator (xorshift64*), so every run draws the same pictures and sounds
// whatever the platform's rand() does.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (m_state == 0) m_state = 1;
    }

    std::uint64_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): white noise for the synthesiser.
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t m_state;
};

#endif
