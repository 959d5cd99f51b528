/*
 * Asks the counter manager to raise one counter at each update; the count itself is not kept here.
 */
#include "script/IncreaseCounter.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::IncreaseCounter, "INCO", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::IncreaseCounter);

IncreaseCounter::IncreaseCounter() = default;

IncreaseCounter::~IncreaseCounter() = default;

void IncreaseCounter::ParseArgs(const Util::CommandLineArgs& args) {
    // Without "counter" the Guid keeps its former value, and Update still passes it to the manager
    // if there is one.
    if (args.HasArg("counter")) {
        _counter = Util::Guid::FromStringStatic(args.GetString("counter"));
    }
}

bool IncreaseCounter::Update() {
    if (CounterManager::HasInstance()) {
        CounterManager::Instance()->IncreaseCounter(_counter);
    }
    return false;
}

} // namespace Actions
