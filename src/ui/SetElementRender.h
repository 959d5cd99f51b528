#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Hides (or shows again) every record of one render-record kind.
class SetElementRender : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::SetElementRender);
    CORVANE_DECLARE_MSGID;

public:
    void SetHidden(bool value) { _hidden = value; }
    bool GetHidden() const { return _hidden; }
    void SetKind(int32_t value) { _kind = value; }
    int32_t GetKind() const { return _kind; }

private:
    bool _hidden = false;
    int32_t _kind = 0;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::SetElementRender);
