#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "render/TextElement.h"

#include <cstdint>

namespace Base {

// The debug texts waiting to be drawn, in the order they were added.
class TextRendererBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::TextRendererBase);
    CORVANE_DECLARE_SINGLETON(TextRendererBase)

public:
    TextRendererBase();

    bool IsOpen() const { return _isOpen; }
    void AddTextElement(const CoreGraphics::TextElement& element);
    void AddTextElements(const Util::Array<CoreGraphics::TextElement>& elements);
    // The others keep their order.
    void DeleteTextElementsByThreadId(uint32_t threadId);
    const Util::Array<CoreGraphics::TextElement>& GetTextElements() const { return _textElements; }

protected:
    ~TextRendererBase() override;

    void Open();
    // Empties the list.
    void Close();

private:
    Util::Array<CoreGraphics::TextElement> _textElements{0, 8};
    bool _isOpen = false;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::TextRendererBase);
