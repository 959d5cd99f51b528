#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace CoreUI {

// Unloads a texture, or with unload false only clears its keep flag.
class UnLoadUITexture : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::UnLoadUITexture);
    CORVANE_DECLARE_MSGID;

public:
    void SetName(const Util::String& value) { _name = value; }
    const Util::String& GetName() const { return _name; }
    void SetUnload(bool value) { _unload = value; }
    bool GetUnload() const { return _unload; }

private:
    Util::String _name;
    bool _unload = true;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::UnLoadUITexture);
