#pragma once

#include <cstdint>

namespace Platform {

// The game's pseudo-random numbers as the runtime library gives them: 15-bit
// values 0..32767 from the C standard's example generator, seeded with 1 at
// start, so the sequence is the same on every start until someone seeds it.
// The mini-games draw from it on the main thread only.
class RuntimeRandom {
public:
    static constexpr int32_t kMax = 32767;
    using SecondsSource = int64_t (*)();

    static void Seed(uint32_t seed);
    // Seeds with the current time in seconds.
    static void SeedWithTime();
    // 0..kMax.
    static int32_t Next();
    // Next() / kMax: both 0 and 1 occur.
    static float NextFraction();

    // The current time in seconds since 1970, as SeedWithTime reads it.
    static int64_t CurrentSeconds();
    // Replaces the seconds source (tests fix the time); null restores the
    // system's. Returns the previous replacement or null.
    static SecondsSource SetSecondsSource(SecondsSource source);
};

} // namespace Platform
