#pragma once

#include "foundation/core/Singleton.h"
#include "graphics/display/Win32InputDisplayEventHandler.h"
#include "graphics/input/InputServerBase.h"

namespace Win32 {

// The input server of the main window: it attaches its display event handler
// to the thread's display device, when there is one, and makes the default
// keyboard and mouse when it opens; each frame it puts the window's events of
// the last pump through its handlers. A thread-local singleton.
class Win32InputServer : public Base::InputServerBase {
    CORVANE_DECLARE_CLASS(Win32::Win32InputServer);
    CORVANE_DECLARE_SINGLETON(Win32InputServer)

public:
    Win32InputServer();

    // Attaches the default keyboard, then the default mouse, both at
    // priority 1, so the keyboard sees every event first.
    bool Open() override;
    void Close() override;
    // The display events queued since the last frame, in arrival order.
    void OnFrame() override;

protected:
    ~Win32InputServer() override;

private:
    Ptr<Win32InputDisplayEventHandler> _displayEventHandler;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32InputServer);
