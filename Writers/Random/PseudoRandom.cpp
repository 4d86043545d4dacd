/*
 * Reduces draws of a clock-seeded linear congruential engine by modulo; a zero bound yields 0 and
 * uses up no draw.
 */
#include "Writers/Random/PseudoRandom.h"

#include <chrono>

namespace nsWriters {

CPseudoRandom::CPseudoRandom()
    : m_engine(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

uint32_t CPseudoRandom::Next(uint32_t bound)
{
    if (bound == 0) return 0;
    return static_cast<uint32_t>(m_engine() % bound);
}

}  // namespace nsWriters
