/*
 * Expands a 64-bit seed into four 32-bit words, which NextU32 then shifts, mixes and rotates in
 * place, so equal seeds give equal sequences.
 */
#include "platform/SeededRandom.h"

namespace Platform {

namespace {

// Needs k from 1 to 31: a k of 0 would shift by 32, which is undefined for a 32-bit value.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix64 spreads any seed, 0 included, over the whole state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    Seed(seed);
}

void SeededRandom::Seed(uint64_t seed) {
    uint64_t a = SplitMix(seed);
    uint64_t b = SplitMix(seed);
    _state[0] = static_cast<uint32_t>(a);
    _state[1] = static_cast<uint32_t>(a >> 32);
    _state[2] = static_cast<uint32_t>(b);
    _state[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t SeededRandom::NextU32() {
    const uint32_t result = Rotl(_state[1] * 5, 7) * 9;
    // Taken before _state[1] changes below; the order of these updates defines the sequence.
    const uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

} // namespace Platform
