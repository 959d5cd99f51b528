#include "script/ConditionEqual.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionEqual, "CEQA", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionEqual);

ConditionEqual::ConditionEqual() = default;

ConditionEqual::~ConditionEqual() = default;

void ConditionEqual::ParseArgs(const Util::CommandLineArgs& args) {
    _value = args.GetInt("value", 0);
    _counter = CounterManager::ListenFromArgs(args, Ptr<Condition>(this), _counterGuid);
}

void ConditionEqual::Deactivate() {
    Condition::Deactivate();
    // Without this every build of the trigger would leave a listener behind.
    Counter::StopListening(_counter, Ptr<Condition>(this));
}

bool ConditionEqual::Evaluate() {
    // Quiet: a missing counter was reported when the condition was set up.
    const Ptr<Counter> counter =
        CounterManager::HasInstance() ? CounterManager::Instance()->FindCounter(_counterGuid) : Ptr<Counter>();
    return counter.IsValid() && counter->GetValue() == _value;
}

} // namespace Conditions
