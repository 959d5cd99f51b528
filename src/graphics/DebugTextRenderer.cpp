/*
 * Gathers text elements until OnFrame packs them into one message, sends it and empties the list.
 * DrawText stamps each element with the calling thread's id, and OnFrame stamps the message with
 * its own.
 */
#include "graphics/DebugTextRenderer.h"

#include "foundation/threading/Thread.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/RenderDebugText.h"

namespace Debug {

CORVANE_IMPLEMENT_CLASS(Debug::DebugTextRenderer, "DBTR", Core::RefCounted);

DebugTextRenderer::DebugTextRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

DebugTextRenderer::~DebugTextRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void DebugTextRenderer::DrawText(const Util::String& text, const Math::float4& colour, float x, float y) {
    _textElements.Append(CoreGraphics::TextElement(Threading::Thread::GetMyThreadId(), text, colour, x, y));
}

void DebugTextRenderer::OnFrame() {
    Ptr<RenderDebugText> message = RenderDebugText::Create();
    message->SetThreadId(Threading::Thread::GetMyThreadId());
    message->SetTextElements(_textElements);
    // Without a graphics interface there is nobody to send to.
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        graphics->Send(message.Cast<Messaging::Message>());
    }
    // Cleared even when nothing was sent, so texts drawn without an interface do not pile up and
    // appear later.
    _textElements.Clear();
}

} // namespace Debug
