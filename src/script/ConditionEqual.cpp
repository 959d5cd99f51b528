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
    if (!args.HasArg("counter")) {
        return;
    }
    _counterGuid = Util::Guid::FromStringStatic(args.GetString("counter"));
    if (CounterManager::HasInstance()) {
        _counter = CounterManager::Instance()->AttachCondition(_counterGuid, Ptr<Condition>(this));
    }
}

void ConditionEqual::Deactivate() {
    Condition::Deactivate();
    // Without this every build of the trigger would leave a listener behind.
    if (_counter.IsValid()) {
        _counter->DetachCondition(Ptr<Condition>(this));
        _counter = nullptr;
    }
}

bool ConditionEqual::Evaluate() {
    // Quiet: a missing counter was reported when the condition was set up.
    const Ptr<Counter> counter =
        CounterManager::HasInstance() ? CounterManager::Instance()->FindCounter(_counterGuid) : Ptr<Counter>();
    return counter.IsValid() && counter->GetValue() == _value;
}

} // namespace Conditions
