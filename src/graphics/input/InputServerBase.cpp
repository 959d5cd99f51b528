#include "graphics/input/InputServerBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::InputServerBase, "IPSB", Core::RefCounted);

InputServerBase::InputServerBase() : _handlers(0, 8) {}

InputServerBase::~InputServerBase() = default;

bool InputServerBase::Open() {
    _isOpen = true;
    return true;
}

void InputServerBase::Close() {
    for (HandlerEntry& entry : _handlers) {
        entry.Value()->OnRemove();
    }
    _handlers.Clear();
    _defaultKeyboard = nullptr;
    _defaultMouse = nullptr;
    _isOpen = false;
}

void InputServerBase::BeginFrame() {
    for (HandlerEntry& entry : _handlers) {
        entry.Value()->OnBeginFrame();
    }
}

void InputServerBase::EndFrame() {
    for (HandlerEntry& entry : _handlers) {
        entry.Value()->OnEndFrame();
    }
}

void InputServerBase::Reset() {
    PutEvent(Input::InputEvent(Input::InputEvent::Reset));
}

void InputServerBase::AttachInputHandler(int priority, const Ptr<Input::InputHandler>& handler) {
    // After every entry of the same priority, so equal priorities keep their attach order.
    int index = _handlers.Size();
    while (index > 0 && _handlers[index - 1].Key() > priority) {
        index--;
    }
    _handlers.Insert(index, HandlerEntry(priority, handler));
    handler->OnAttach();
}

void InputServerBase::PutEvent(const Input::InputEvent& event) {
    for (int i = 0; i < _handlers.Size(); i++) {
        if (!_handlers[i].Value()->OnEvent(event)) {
            break;
        }
    }
}

} // namespace Base
