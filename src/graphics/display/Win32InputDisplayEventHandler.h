#pragma once

#include "graphics/display/ThreadSafeDisplayEventHandler.h"

namespace Win32 {

// The input server's road from the window: each display event handled turns
// into an input event put through the input server, and a close request sets
// its quit flag. Without an input server the events are dropped.
class Win32InputDisplayEventHandler : public CoreGraphics::ThreadSafeDisplayEventHandler {
    CORVANE_DECLARE_CLASS(Win32::Win32InputDisplayEventHandler);

public:
    Win32InputDisplayEventHandler() = default;

protected:
    ~Win32InputDisplayEventHandler() override = default;

    bool HandleEvent(const CoreGraphics::DisplayEvent& event) override;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32InputDisplayEventHandler);
