#include "script/Blend.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Blend, "ABLD", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::Blend);
[[maybe_unused]] static const bool blendSequenceIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::Blend", "sequence");
[[maybe_unused]] static const bool blendUsefromvalueIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::Blend", "usefromvalue");

Blend::Blend() = default;

Blend::~Blend() = default;

void Blend::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("time")) {
        _time = args.GetFloat("time", 0.0f);
    }
    if (args.HasArg("sequence")) {
        _sequence = args.GetBool("sequence", false);
    }
    if (args.HasArg("tovalue")) {
        _toValue = args.GetFloat("tovalue", 0.0f);
    }
    if (args.HasArg("fromvalue")) {
        _fromValue = args.GetFloat("fromvalue", 0.0f);
    }
    if (args.HasArg("usefromvalue")) {
        _useFromValue = args.GetBool("usefromvalue", false);
    }
}

bool Blend::Update() {
    return RunTimedAnimation<W2DGraphicsFeature::Blend>(
        _key, _started, _sequence, [this](W2DGraphicsFeature::Blend& message) {
            message.duration = _time;
            message.elapsed = 0.0f;
            message.fromValue = _useFromValue ? _fromValue : -1.0f;
            message.toValue = _toValue;
        });
}

} // namespace Actions
