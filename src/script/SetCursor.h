#pragma once

#include "script/Action.h"

namespace Actions {

// Sets the mouse cursor by name ("type") with its offsets and visibility, and
// turns the play screen's 2D mouse input on or off by "enabled".
class SetCursor : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetCursor);
    CORVANE_DECLARE_MSGID;

public:
    SetCursor();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetCursor() override;

private:
    Util::String _type;
    int32_t _offsetX = 0;
    int32_t _offsetY = 0;
    bool _visible = true;
    bool _enabled = true;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetCursor);
