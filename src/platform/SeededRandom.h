#pragma once

#include <cstdint>

#include "platform/RandomSource.h"

namespace Platform {

// A small fast generator (xoshiro128**) whose sequence depends only on the seed.
// Not for secrets; for repeatable tests and game randomness.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);

    void Seed(uint64_t seed);
    uint32_t NextU32() override;

private:
    uint32_t _state[4];
};

} // namespace Platform
