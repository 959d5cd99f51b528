#pragma once

#include "graphics/input/Key.h"
#include "script/Condition.h"

namespace Conditions {

// A key was released in this frame: "key" names it, "AnyKey" stands for any.
// "D" counts only in the developer cheat mode. An unknown or absent name is
// never pressed.
class KeyPressed : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::KeyPressed);
    CORVANE_DECLARE_MSGID;

public:
    KeyPressed();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~KeyPressed() override;

private:
    Util::String _keyName;
    int _key = Input::Key::kInvalidKey;
    bool _anyKey = false;
    bool _cheatKey = false;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::KeyPressed);
