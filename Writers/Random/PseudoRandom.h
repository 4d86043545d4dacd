#pragma once
// Pseudo-random numbers for identifiers that readers only need to be plausible (shape ids, text-box
// ids). Each writer family owns one generator; it is seeded once from the clock, and tests fix the
// seed to get repeatable documents.

#include <cstdint>
#include <random>

namespace nsWriters {

class CPseudoRandom {
public:
    CPseudoRandom();
    explicit CPseudoRandom(uint32_t seed) : m_engine(seed) {}
    // Restarts the sequence from a fixed seed.
    void Seed(uint32_t seed) { m_engine.seed(seed); }
    // The next draw modulo the given bound (bound > 0); the result lies in [0, bound).
    uint32_t Next(uint32_t bound);

private:
    std::minstd_rand m_engine;
};

}  // namespace nsWriters
