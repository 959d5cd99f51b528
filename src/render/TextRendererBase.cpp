/*
 * Keeps the list of debug texts that a derived renderer reads through GetTextElements. Adding
 * works whether or not the renderer is open, while Close drops whatever is still waiting.
 */
#include "render/TextRendererBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::TextRendererBase, "DTRB", Core::RefCounted);

TextRendererBase::TextRendererBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextRendererBase::~TextRendererBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void TextRendererBase::Open() {
    _isOpen = true;
}

void TextRendererBase::Close() {
    _isOpen = false;
    _textElements.Clear();
}

void TextRendererBase::AddTextElement(const CoreGraphics::TextElement& element) {
    _textElements.Append(element);
}

void TextRendererBase::AddTextElements(const Util::Array<CoreGraphics::TextElement>& elements) {
    for (const CoreGraphics::TextElement& element : elements) {
        _textElements.Append(element);
    }
}

void TextRendererBase::DeleteTextElementsByThreadId(uint32_t threadId) {
    // Copies the survivors to a new list and swaps it in, so nothing is removed during the loop:
    // threads 1, 2, 1, 3 less thread 1 leave 2, 3.
    Util::Array<CoreGraphics::TextElement> kept(0, 8);
    for (const CoreGraphics::TextElement& element : _textElements) {
        if (element.GetThreadId() != threadId) {
            kept.Append(element);
        }
    }
    _textElements = kept;
}

} // namespace Base
