#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Raises the counter named by "counter" by one.
class IncreaseCounter : public Action {
    CORVANE_DECLARE_CLASS(Actions::IncreaseCounter);
    CORVANE_DECLARE_MSGID;

public:
    IncreaseCounter();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~IncreaseCounter() override;

private:
    Util::Guid _counter;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::IncreaseCounter);
