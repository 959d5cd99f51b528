#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// Its hot spot has been fed every listed item (W2DGameFeature::HotSpotFeeded
// lists all items fed so far). A message that does not match clears an
// unread latch. The hot spot must be loaded when the trigger is built.
class IsHotSpotFeeded : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::IsHotSpotFeeded);
    CORVANE_DECLARE_MSGID;

public:
    IsHotSpotFeeded();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~IsHotSpotFeeded() override;

private:
    bool _useDefaultEffects = true;
    Util::Array<Util::Guid> _items;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::IsHotSpotFeeded);
