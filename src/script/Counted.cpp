#include "script/Counted.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Counted, "COCO", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Counted);

Counted::Counted() = default;

Counted::~Counted() = default;

void Counted::ParseArgs(const Util::CommandLineArgs& args) {
    if (!args.HasArg("counter")) {
        return;
    }
    _counterGuid = Util::Guid::FromStringStatic(args.GetString("counter"));
    if (CounterManager::HasInstance()) {
        _counter = CounterManager::Instance()->AttachCondition(_counterGuid, Ptr<Condition>(this));
    }
}

void Counted::Deactivate() {
    Condition::Deactivate();
    // Without this every build of the trigger would leave a listener behind.
    if (_counter.IsValid()) {
        _counter->DetachCondition(Ptr<Condition>(this));
        _counter = nullptr;
    }
}

void Counted::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::Counted::MessageId)) {
        _latch = true;
    }
}

bool Counted::Evaluate() {
    const bool latched = _latch;
    _latch = false;
    return latched;
}

} // namespace Conditions
