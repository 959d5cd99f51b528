#pragma once

#include <cstdint>

namespace Platform {

// A small seeded generator (splitmix64): every emitter type draws from its own,
// so the same updates with the same time steps give the same particles.
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    float NextUnit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

    float Between(float lo, float hi) { return lo + (hi - lo) * NextUnit(); }

    // Uniform in [0, count); count must be positive.
    std::uint32_t Below(std::uint32_t count) {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next() >> 32) * count) >> 32);
    }

private:
    std::uint64_t _state;
};

} // namespace Platform
