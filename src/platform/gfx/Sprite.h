#pragma once

#include <cstdint>

#include "platform/gfx/Result.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

namespace SpriteFlags {
constexpr uint32_t AlphaBlend = 0x10;
constexpr uint32_t SortTexture = 0x20;
} // namespace SpriteFlags

// The debug text sprite batch: accepts Begin and End and draws nothing.
class Sprite : public Unknown {
public:
    virtual Result Begin(uint32_t flags) = 0;
    virtual Result End() = 0;
};

} // namespace Platform::Gfx
