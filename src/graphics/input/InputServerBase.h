#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/KeyValuePair.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputHandler.h"
#include "graphics/input/Keyboard.h"
#include "graphics/input/Mouse.h"

namespace Base {

// Owns the input handlers, ordered by ascending priority (equal priorities in
// attach order), puts each event through them and runs their frame passes.
// Main thread only.
class InputServerBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::InputServerBase);

public:
    InputServerBase();

    virtual bool Open();
    // Every handler gets OnRemove; the list and the default devices are
    // cleared.
    virtual void Close();
    bool IsOpen() const { return _isOpen; }
    // Every handler's begin-frame pass: the one-frame flags are cleared.
    virtual void BeginFrame();
    // Feeds the events gathered since the last frame.
    virtual void OnFrame() {}
    void EndFrame();
    // Puts a reset event through the handlers, then releases both captures.
    void Reset();

    // Equal priorities keep their attach order; the same handler may be
    // attached twice.
    void AttachInputHandler(int priority, const Ptr<Input::InputHandler>& handler);
    // A capture holder alone gets the events it captures (buttons and wheel,
    // or keys and characters); every other event goes to the handlers in
    // priority order, until one answers false. Focus loss and resets first
    // release both captures.
    virtual void PutEvent(const Input::InputEvent& event);

    // Obtaining takes the capture from its holder, the same handler included.
    void ObtainMouseCapture(const Ptr<Input::InputHandler>& handler);
    // Nothing unless the handler holds the capture.
    void ReleaseMouseCapture(const Ptr<Input::InputHandler>& handler);
    void ObtainKeyboardCapture(const Ptr<Input::InputHandler>& handler);
    void ReleaseKeyboardCapture(const Ptr<Input::InputHandler>& handler);
    const Ptr<Input::InputHandler>& GetMouseCaptureHandler() const { return _mouseCapture; }
    const Ptr<Input::InputHandler>& GetKeyboardCaptureHandler() const { return _keyboardCapture; }

    // Null while the server is closed.
    const Ptr<Input::Keyboard>& GetDefaultKeyboard() const { return _defaultKeyboard; }
    const Ptr<Input::Mouse>& GetDefaultMouse() const { return _defaultMouse; }

    // Set when the window asks to close; never cleared.
    void SetQuitRequested() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }

protected:
    ~InputServerBase() override;

    void SetDefaultKeyboard(const Ptr<Input::Keyboard>& keyboard) { _defaultKeyboard = keyboard; }
    void SetDefaultMouse(const Ptr<Input::Mouse>& mouse) { _defaultMouse = mouse; }

private:
    using HandlerEntry = Util::KeyValuePair<int, Ptr<Input::InputHandler>>;

    static void ObtainCapture(Ptr<Input::InputHandler>& holder, const Ptr<Input::InputHandler>& handler);
    static void ReleaseCapture(Ptr<Input::InputHandler>& holder, const Ptr<Input::InputHandler>& handler);

    bool _isOpen = false;
    bool _quitRequested = false;
    Util::Array<HandlerEntry> _handlers;
    Ptr<Input::InputHandler> _mouseCapture;
    Ptr<Input::InputHandler> _keyboardCapture;
    Ptr<Input::Keyboard> _defaultKeyboard;
    Ptr<Input::Mouse> _defaultMouse;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::InputServerBase);
