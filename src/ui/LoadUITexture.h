/*
 * A request that carries a texture name and two independent flags from the sender to the handler.
 * Both flags start false, so a sender that sets only the name asks for neither keep nor retain.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace CoreUI {

// Loads a texture on the graphics side by name.
class LoadUITexture : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::LoadUITexture);
    CORVANE_DECLARE_MSGID;

public:
    void SetName(const Util::String& value) { _name = value; }
    const Util::String& GetName() const { return _name; }
    void SetKeep(bool value) { _keep = value; }
    bool GetKeep() const { return _keep; }
    void SetRetain(bool value) { _retain = value; }
    bool GetRetain() const { return _retain; }

private:
    Util::String _name;
    bool _keep = false;
    bool _retain = false;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::LoadUITexture);
