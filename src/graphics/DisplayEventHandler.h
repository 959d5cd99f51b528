#pragma once

#include "foundation/core/RefCounted.h"
#include "graphics/DisplayEvent.h"

namespace CoreGraphics {

// Receives the display events of the display device it is attached to. The
// base handles an event at once when it is put, and handles none.
class DisplayEventHandler : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(CoreGraphics::DisplayEventHandler);

public:
    DisplayEventHandler() = default;

    virtual void OnAttach() {}
    virtual void OnRemove() {}
    // True when the event was handled.
    virtual bool PutEvent(const DisplayEvent& event) { return HandleEvent(event); }

protected:
    ~DisplayEventHandler() override = default;

    virtual bool HandleEvent(const DisplayEvent& event) { return false; }
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::DisplayEventHandler);
