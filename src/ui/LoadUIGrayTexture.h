/*
 * Carries one texture name to whoever handles the gray-copy request; the name is the whole payload
 * and is empty until the sender sets it.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace CoreUI {

// Loads the gray copy of a texture.
class LoadUIGrayTexture : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::LoadUIGrayTexture);
    CORVANE_DECLARE_MSGID;

public:
    void SetName(const Util::String& value) { _name = value; }
    const Util::String& GetName() const { return _name; }

private:
    Util::String _name;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::LoadUIGrayTexture);
