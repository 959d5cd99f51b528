/*
 * Takes a counter guid and a float from the arguments and gives the counter manager the value as
 * an integer, in a single Update whose false answer lets a sequence move on at once.
 */
#include "script/SetCounterValue.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"

#include <cmath>

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetCounterValue, "SCVA", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetCounterValue);

SetCounterValue::SetCounterValue() = default;

SetCounterValue::~SetCounterValue() = default;

void SetCounterValue::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("counter")) {
        _counter = Util::Guid::FromStringStatic(args.GetString("counter"));
    }
    if (args.HasArg("value")) {
        _value = args.GetFloat("value", 0.0f);
    }
}

bool SetCounterValue::Update() {
    if (CounterManager::HasInstance()) {
        CounterManager::Instance()->SetCounterValue(_counter, ToCounterValue(_value));
    }
    return false;
}

int32_t SetCounterValue::ToCounterValue(float value) {
    // A float outside the integer range does not convert: clamp it first.
    if (std::isnan(value)) {
        return 0;
    }
    // This bound is 2 to the power 31, which a float holds exactly; INT32_MAX would round up to
    // it. The next float below, 2147483520, still converts.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

} // namespace Actions
