#pragma once

#include "foundation/core/Singleton.h"
#include "graphics/input/InputServerBase.h"

namespace Win32 {

// The input server of the main window: it makes the default keyboard and
// mouse when it opens. A thread-local singleton.
class Win32InputServer : public Base::InputServerBase {
    CORVANE_DECLARE_CLASS(Win32::Win32InputServer);
    CORVANE_DECLARE_SINGLETON(Win32InputServer)

public:
    Win32InputServer();

    // Attaches the default keyboard, then the default mouse, both at
    // priority 1, so the keyboard sees every event first.
    bool Open() override;

protected:
    ~Win32InputServer() override;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32InputServer);
