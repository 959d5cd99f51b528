#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/Sprite.h"

namespace Platform::Gfx {

// The real debug font: the game queues no debug text, so it draws nothing.
class NullFont : public Font {
public:
    Result PreloadGlyphs(uint32_t first, uint32_t last) override { return Results::Ok; }
    int32_t DrawTextW(Sprite* sprite, const char16_t* text, int32_t count, Rect* rect, uint32_t format, uint32_t color) override {
        return 0;
    }
};

// The real debug sprite batch: accepts Begin and End and draws nothing.
class NullSprite : public Sprite {
public:
    Result Begin(uint32_t flags) override { return Results::Ok; }
    Result End() override { return Results::Ok; }
};

} // namespace Platform::Gfx
