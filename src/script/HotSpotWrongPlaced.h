#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// One of the listed items was dropped on the wrong hot spot
// (W2DGameFeature::WrongItemPlaced). An empty list never latches.
class HotSpotWrongPlaced : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::HotSpotWrongPlaced);
    CORVANE_DECLARE_MSGID;

public:
    HotSpotWrongPlaced();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~HotSpotWrongPlaced() override;

private:
    Util::Array<Util::Guid> _items;
    bool _useDefaultEffects = true;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::HotSpotWrongPlaced);
