/*
 * Polls the default keyboard for a key release. ParseArgs reduces the key name to a code and two
 * flags, and Evaluate works from those alone, without latch or message, so a release is seen only
 * if Evaluate runs while the keyboard still reports it.
 */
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
    // Checked every frame while its trigger waits: the name is looked up (and
    // an unknown one reported) here, once.
    _anyKey = _keyName == "AnyKey";
    _key = _keyName.IsEmpty() || _anyKey ? Input::Key::kInvalidKey : Input::Key::FromString(_keyName);
    _cheatKey = _keyName == "D";
}

bool KeyPressed::Evaluate() {
    // "AnyKey" also carries kInvalidKey, so the code alone cannot reject it. An absent name has
    // kInvalidKey with _anyKey false and stops here.
    if ((_key == Input::Key::kInvalidKey && !_anyKey) || Input::InputServer::Instance() == nullptr) {
        return false;
    }
    const Ptr<Input::Keyboard>& keyboard = Input::InputServer::Instance()->GetDefaultKeyboard();
    if (!keyboard.IsValid()) {
        return false;
    }
    if (_anyKey) {
        return keyboard->AnyKeyWentUp();
    }
    if (!keyboard->KeyWentUp(_key)) {
        return false;
    }
    if (_cheatKey) {
        return InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsCheatMode();
    }
    return true;
}

} // namespace Conditions
