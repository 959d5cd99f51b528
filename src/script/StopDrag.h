#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// A drag of its entity ended; a cancelled drag carries no Guid and does not
// count.
class StopDrag : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::StopDrag);
    CORVANE_DECLARE_MSGID;

public:
    StopDrag();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~StopDrag() override;

private:
    Util::Guid _guid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::StopDrag);
