#pragma once

#include "foundation/core/RefCounted.h"
#include "graphics/input/InputEvent.h"

namespace Input {

// Something the input server feeds with input events and drives through the
// frame passes. The base does nothing but keep the capturing flag and reset
// on focus changes and resets.
class InputHandler : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Input::InputHandler);

public:
    InputHandler() = default;

    virtual void BeginCapture() {}
    virtual void EndCapture() {}
    virtual void OnAttach() {}
    virtual void OnRemove() {}
    virtual void OnBeginFrame() {}
    virtual void OnEndFrame() {}
    virtual void OnObtainCapture() { _capturing = true; }
    virtual void OnReleaseCapture() { _capturing = false; }
    // False stops the event from reaching the handlers after this one.
    virtual bool OnEvent(const InputEvent& event);
    virtual void OnReset() {}

    bool IsCapturing() const { return _capturing; }

protected:
    ~InputHandler() override = default;

private:
    bool _capturing = false;
};

} // namespace Input

CORVANE_REGISTER_CLASS(Input::InputHandler);
