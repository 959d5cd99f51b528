#pragma once

#include <cstdint>
#include <memory>

// The replacement image of a particle effect, handed unchanged from whoever
// fills a particle record to the particle engine. The pixels are shared, not
// borrowed: records are copied into the proxy, its messages and the draw list,
// while the click-mask manager frees its own blocks at every level load.
struct UIParticleImage {
    int32_t value0 = 0;
    int32_t value1 = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<const uint8_t> pixels;
    int32_t count = 0;

    bool operator==(const UIParticleImage&) const = default;
};
