#pragma once

#include "script/Action.h"

namespace Actions {

// Shows, enables and opens or closes the task panel and its button.
class SetTask : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetTask);
    CORVANE_DECLARE_MSGID;

public:
    SetTask();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetTask() override;

private:
    bool _visible = true;
    bool _enabled = true;
    bool _opened = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetTask);
