/*
 * A font for tests that writes each call to a shared log and answers with fixed values, so text
 * code runs without a renderer. The log is held by reference and must outlive the font.
 */
#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

// The debug font: records and draws nothing.
class FakeFont : public Font, public FakeTagged {
public:
    explicit FakeFont(CallLog& log) : _log(log) {}

    Result PreloadGlyphs(uint32_t first, uint32_t last) override {
        _log.Record("Font::PreloadGlyphs", CallArgs::Of(this, first, last));
        return Results::Ok;
    }
    int32_t DrawTextW(Sprite* sprite, const char16_t* text, int32_t count, Rect* rect, uint32_t format, uint32_t color) override {
        // Neither the sprite nor the text reaches the log, only the count and the layout
        // arguments.
        _log.Record("Font::DrawTextW", CallArgs::Of(this, count, static_cast<const Rect*>(rect), Hex{format}, Hex{color}));
        return 0;
    }

private:
    CallLog& _log;
};

} // namespace Platform::Gfx
