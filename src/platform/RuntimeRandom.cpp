/*
 * Steps one process-wide generator state that Seed overwrites and Next advances; seconds come from
 * a replaceable function or, without one, from the system clock.
 */
#include "platform/RuntimeRandom.h"

#include <atomic>
#include <ctime>

namespace Platform {

namespace {

constinit uint32_t state = 1;
constinit std::atomic<RuntimeRandom::SecondsSource> replacement{nullptr};

} // namespace

void RuntimeRandom::Seed(uint32_t seed) {
    state = seed;
}

void RuntimeRandom::SeedWithTime() {
    Seed(static_cast<uint32_t>(CurrentSeconds()));
}

int32_t RuntimeRandom::Next() {
    // Unsigned arithmetic wraps modulo 2^32, as the generator expects.
    state = state * 1103515245u + 12345u;
    // Drops the low 16 bits and keeps the next 15: from state 1 the step gives 1103527590, so the
    // first result is 16838.
    return static_cast<int32_t>((state / 65536u) % 32768u);
}

float RuntimeRandom::NextFraction() {
    return static_cast<float>(Next()) / static_cast<float>(kMax);
}

int64_t RuntimeRandom::CurrentSeconds() {
    if (SecondsSource source = replacement.load(std::memory_order_relaxed)) {
        return source();
    }
    return static_cast<int64_t>(std::time(nullptr));
}

RuntimeRandom::SecondsSource RuntimeRandom::SetSecondsSource(SecondsSource source) {
    return replacement.exchange(source);
}

} // namespace Platform
