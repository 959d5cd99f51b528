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
    // Cleared without OnReleaseCapture: the handlers are gone already.
    _mouseCapture = nullptr;
    _keyboardCapture = nullptr;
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
    ReleaseMouseCapture(_mouseCapture);
    ReleaseKeyboardCapture(_keyboardCapture);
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
    using Input::InputEvent;
    const InputEvent::Type type = event.GetType();
    const bool releasesCaptures = type == InputEvent::FocusLost || type == InputEvent::Reset;
    if (_mouseCapture.IsValid()) {
        if (releasesCaptures) {
            ReleaseMouseCapture(_mouseCapture);
        } else if (type == InputEvent::MouseButtonDown || type == InputEvent::MouseButtonUp ||
                   type == InputEvent::MouseButtonDoubleClick || type == InputEvent::MouseWheelForward ||
                   type == InputEvent::MouseWheelBackward) {
            // Keep the holder alive through its own handling, which may release the capture.
            Ptr<Input::InputHandler> holder = _mouseCapture;
            holder->OnEvent(event);
            return;
        }
    }
    if (_keyboardCapture.IsValid()) {
        if (releasesCaptures) {
            ReleaseKeyboardCapture(_keyboardCapture);
        } else if (type == InputEvent::KeyDown || type == InputEvent::KeyUp || type == InputEvent::Character) {
            Ptr<Input::InputHandler> holder = _keyboardCapture;
            holder->OnEvent(event);
            return;
        }
    }
    // By index, each handler held while it handles: a handler may attach
    // another, or close the server, while it handles the event.
    for (int i = 0; i < _handlers.Size(); i++) {
        const Ptr<Input::InputHandler> handler = _handlers[i].Value();
        if (!handler->OnEvent(event)) {
            break;
        }
    }
}

void InputServerBase::ObtainMouseCapture(const Ptr<Input::InputHandler>& handler) {
    ObtainCapture(_mouseCapture, handler);
}

void InputServerBase::ReleaseMouseCapture(const Ptr<Input::InputHandler>& handler) {
    ReleaseCapture(_mouseCapture, handler);
}

void InputServerBase::ObtainKeyboardCapture(const Ptr<Input::InputHandler>& handler) {
    ObtainCapture(_keyboardCapture, handler);
}

void InputServerBase::ReleaseKeyboardCapture(const Ptr<Input::InputHandler>& handler) {
    ReleaseCapture(_keyboardCapture, handler);
}

void InputServerBase::ObtainCapture(Ptr<Input::InputHandler>& holder, const Ptr<Input::InputHandler>& handler) {
    // The argument may be the holder itself, which is cleared below.
    const Ptr<Input::InputHandler> wanted = handler;
    if (holder.IsValid()) {
        // The old holder's release puts its capture-ended event while it still holds the capture.
        Ptr<Input::InputHandler> old = holder;
        old->OnReleaseCapture();
        holder = nullptr;
    }
    if (wanted.IsValid()) {
        holder = wanted;
        wanted->OnObtainCapture();
    }
}

void InputServerBase::ReleaseCapture(Ptr<Input::InputHandler>& holder, const Ptr<Input::InputHandler>& handler) {
    if (!holder.IsValid() || holder != handler) {
        return;
    }
    // The argument may be the holder itself; keep the handler alive through its release.
    Ptr<Input::InputHandler> released = holder;
    released->OnReleaseCapture();
    holder = nullptr;
}

} // namespace Base
