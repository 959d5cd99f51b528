#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace CoreGraphics {

// A debug text to draw: the thread that drew it, the UTF-8 text, its colour
// (red, green, blue, alpha from 0 to 1) and its place relative to the screen
// (0 to 1 across its width and its height).
class TextElement {
public:
    static constexpr uint32_t kNoThread = 0xFFFFFFFFu;

    TextElement() = default;
    TextElement(uint32_t threadId, const Util::String& text, const Math::float4& colour, float x, float y)
        : _threadId(threadId), _text(text), _colour(colour), _x(x), _y(y) {}

    uint32_t GetThreadId() const { return _threadId; }
    const Util::String& GetText() const { return _text; }
    const Math::float4& GetColour() const { return _colour; }
    float GetX() const { return _x; }
    float GetY() const { return _y; }

private:
    uint32_t _threadId = kNoThread;
    Util::String _text;
    Math::float4 _colour = Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    float _x = 0.0f;
    float _y = 0.0f;
};

} // namespace CoreGraphics
