#pragma once

#include <cstdint>

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

class Sprite;

struct FontDesc {
    int32_t height = 0;
    uint32_t width = 0;
    uint32_t weight = 0;
    uint32_t mipLevels = 0;
    bool italic = false;
    uint8_t charSet = 0;
    uint8_t outputPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    const char* faceName = "";
};

// The debug text font. Nothing in the game queues debug text, so it draws nothing.
class Font : public Unknown {
public:
    virtual Result PreloadGlyphs(uint32_t first, uint32_t last) = 0;
    // Answers the height of the drawn text: 0, since nothing is drawn.
    virtual int32_t DrawTextW(Sprite* sprite, const char16_t* text, int32_t count, Rect* rect, uint32_t format, uint32_t color) = 0;
};

} // namespace Platform::Gfx
