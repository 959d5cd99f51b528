/*
 * Passes the Guid of a counter to the counter manager, which does the lowering; without a manager
 * the action does nothing.
 */
#include "script/DecreaseCounter.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::DecreaseCounter, "DECO", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::DecreaseCounter);

DecreaseCounter::DecreaseCounter() = default;

DecreaseCounter::~DecreaseCounter() = default;

void DecreaseCounter::ParseArgs(const Util::CommandLineArgs& args) {
    // Without "counter" the Guid keeps its default value, and Update still passes it on.
    if (args.HasArg("counter")) {
        _counter = Util::Guid::FromStringStatic(args.GetString("counter"));
    }
}

bool DecreaseCounter::Update() {
    if (CounterManager::HasInstance()) {
        CounterManager::Instance()->DecreaseCounter(_counter);
    }
    return false;
}

} // namespace Actions
