#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Sets the counter named by "counter" to "value", truncated toward zero.
class SetCounterValue : public Action {
    CORVANE_DECLARE_CLASS(Actions::SetCounterValue);
    CORVANE_DECLARE_MSGID;

public:
    SetCounterValue();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    // The value as the counter takes it: truncated toward zero, clamped to
    // the 32-bit range first, NaN as 0.
    static int32_t ToCounterValue(float value);

protected:
    ~SetCounterValue() override;

private:
    Util::Guid _counter;
    float _value = 0.0f;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetCounterValue);
