#include "script/KeyPressed.h"

#include "foundation/core/RttiMacros.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "graphics/input/Keyboard.h"
#include "views/InterfaceManagerBase.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::KeyPressed, "CDKP", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::KeyPressed);

KeyPressed::KeyPressed() = default;

KeyPressed::~KeyPressed() = default;

void KeyPressed::ParseArgs(const Util::CommandLineArgs& args) {
    _keyName = args.GetString("key");
}

bool KeyPressed::Evaluate() {
    if (_keyName.IsEmpty() || Input::InputServer::Instance() == nullptr) {
        return false;
    }
    const Ptr<Input::Keyboard>& keyboard = Input::InputServer::Instance()->GetDefaultKeyboard();
    if (!keyboard.IsValid()) {
        return false;
    }
    if (_keyName == "AnyKey") {
        return keyboard->AnyKeyWentUp();
    }
    const int key = Input::Key::FromString(_keyName);
    if (key == Input::Key::kInvalidKey || !keyboard->KeyWentUp(key)) {
        return false;
    }
    if (_keyName == "D") {
        return InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsCheatMode();
    }
    return true;
}

} // namespace Conditions
