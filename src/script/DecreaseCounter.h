#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Lowers the counter named by "counter" by one.
class DecreaseCounter : public Action {
    CORVANE_DECLARE_CLASS(Actions::DecreaseCounter);
    CORVANE_DECLARE_MSGID;

public:
    DecreaseCounter();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~DecreaseCounter() override;

private:
    Util::Guid _counter;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::DecreaseCounter);
