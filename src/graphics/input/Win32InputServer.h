#pragma once

#include "foundation/core/Singleton.h"
#include "graphics/display/Win32InputDisplayEventHandler.h"
#include "graphics/input/InputServerBase.h"
#include "platform/gfx/DirectInput.h"
#include "platform/gfx/InputDevice.h"
#include "platform/gfx/Ref.h"

namespace Win32 {

// The input server of the main window: it attaches its display event handler
// to the thread's display device, when there is one, and makes the default
// keyboard and mouse when it opens; each frame it puts the window's events of
// the last pump through its handlers. It also keeps the DirectInput system
// mouse acquired and drains its buffer, whose items nobody reads. A
// thread-local singleton.
class Win32InputServer : public Base::InputServerBase {
    CORVANE_DECLARE_CLASS(Win32::Win32InputServer);
    CORVANE_DECLARE_SINGLETON(Win32InputServer)

public:
    Win32InputServer();

    // Attaches the default keyboard, then the default mouse, both at
    // priority 1, so the keyboard sees every event first.
    bool Open() override;
    void Close() override;
    // The display events queued since the last frame, in arrival order, then
    // the DirectInput read: a failed or overflowing read re-acquires the device.
    void OnFrame() override;

protected:
    ~Win32InputServer() override;

private:
    // Results are not examined: the server works without DirectInput too.
    void OpenDirectInput();
    void CloseDirectInput();
    void ReadDirectInput();

    Ptr<Win32InputDisplayEventHandler> _displayEventHandler;
    Platform::Gfx::Ref<Platform::Gfx::DirectInput> _directInput;
    Platform::Gfx::Ref<Platform::Gfx::InputDevice> _mouseDevice;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32InputServer);
