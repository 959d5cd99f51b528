#pragma once

#include "foundation/math/float2.h"
#include "ui/Cursor.h"

// The zoom and talk cursors ("zoom_in", "zoom_out", "talk"): the "zoom" frame
// shrinks to 70 % and grows back every 1.2 seconds of game time.
class BaseZoomCursor : public Cursor {
    CORVANE_DECLARE_CLASS(BaseZoomCursor);

public:
    BaseZoomCursor();

    // Also remembers the "zoom" frame's size as the size it pulses from.
    void AddChild(const Ptr<Element>& container) override;
    void Update() override;

    const Math::float2& GetBaseSize() const { return _baseSize; }

protected:
    ~BaseZoomCursor() override;

private:
    Math::float2 _baseSize{0.0f, 0.0f};
};

CORVANE_REGISTER_CLASS(BaseZoomCursor);
