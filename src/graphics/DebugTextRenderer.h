#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "render/TextElement.h"

namespace Debug {

// Collects the frame's debug texts on the main thread and sends them to
// the graphics interface once a frame, also when there are none.
class DebugTextRenderer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Debug::DebugTextRenderer);
    CORVANE_DECLARE_SINGLETON(DebugTextRenderer)

public:
    DebugTextRenderer();

    // The place is relative to the screen: 0 to 1 across its width and height.
    void DrawText(const Util::String& text, const Math::float4& colour, float x, float y);
    // Sends the frame's texts as one RenderDebugText and starts a new list.
    void OnFrame();

    const Util::Array<CoreGraphics::TextElement>& GetTextElements() const { return _textElements; }

protected:
    ~DebugTextRenderer() override;

private:
    Util::Array<CoreGraphics::TextElement> _textElements{0, 8};
};

} // namespace Debug

CORVANE_REGISTER_CLASS(Debug::DebugTextRenderer);
