#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

namespace Graphics {

// Shows the hand or the arrow over the main window, or hides the cursor.
class SetSystemCursor : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::SetSystemCursor);
    CORVANE_DECLARE_MSGID;

public:
    void SetVisible(bool visible) { _visible = visible; }
    bool GetVisible() const { return _visible; }
    // "IDC_HAND" (exactly) gives the hand; any other text the arrow.
    void SetCursorName(const Util::String& name) { _cursorName = name; }
    const Util::String& GetCursorName() const { return _cursorName; }

private:
    bool _visible = true;
    Util::String _cursorName;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::SetSystemCursor);
