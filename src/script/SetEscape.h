#pragma once

#include "script/Action.h"

namespace Actions {

// Allows or forbids the escape screen; without "enabled" it is forbidden.
class SetEscape : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetEscape);
    CORVANE_DECLARE_MSGID;

public:
    SetEscape();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetEscape() override;

private:
    bool _enabled = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetEscape);
