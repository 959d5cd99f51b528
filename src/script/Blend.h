#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Fades its entity's opacity (percent) to "tovalue" over "time" seconds, from
// "fromvalue" with "usefromvalue", else from where it stands. With "sequence"
// it holds its sequence until the fade ends: the graphics property's, else
// the quad's or text's.
class Blend : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::Blend);
    CORVANE_DECLARE_MSGID;

public:
    Blend();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~Blend() override;

private:
    bool IsBlendIdle() const;

    Util::Guid _key;
    float _time = 0.0f;
    float _toValue = 0.0f;
    float _fromValue = 0.0f;
    bool _useFromValue = false;
    bool _sequence = false;
    bool _started = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::Blend);
