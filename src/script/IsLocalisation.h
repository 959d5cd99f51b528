#pragma once

#include "script/Condition.h"

namespace Conditions {

// The game's locale is "locale", written with an upper-case first letter
// ("En"), as the texts manager gives it.
class IsLocalisation : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::IsLocalisation);
    CORVANE_DECLARE_MSGID;

public:
    IsLocalisation();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~IsLocalisation() override;

private:
    Util::String _locale{"En"};
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::IsLocalisation);
