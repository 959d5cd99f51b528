/*
 * Collects the settings of a turn from the script arguments and has RunTimedAnimation carry them
 * out through a rotate message. _key, _started and _sequence go to that helper on every Update,
 * and its result is the action's own.
 */
#include "script/Rotate.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Rotate, "AROT", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::Rotate);
// These two variables exist so that their initialisers declare the arguments as bool during static
// initialisation.
[[maybe_unused]] static const bool rotateSequenceIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::Rotate", "sequence");
[[maybe_unused]] static const bool rotateUsemypivotIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::Rotate", "usemypivot");

Rotate::Rotate() = default;

Rotate::~Rotate() = default;

void Rotate::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("time")) {
        _time = args.GetFloat("time", 0.0f);
    }
    if (args.HasArg("angle")) {
        _angle = args.GetFloat("angle", 0.0f);
    }
    if (args.HasArg("sequence")) {
        _sequence = args.GetBool("sequence", false);
    }
    if (args.HasArg("usemypivot")) {
        _useMyPivot = args.GetBool("usemypivot", false);
    }
    // One coordinate alone is ignored and the pivot stays as it was. With pivotX 3 and pivotY 4 it
    // becomes (3, 4, 0, 1).
    if (args.HasArg("pivotX") && args.HasArg("pivotY")) {
        _pivot = Math::float4(args.GetFloat("pivotX", 0.0f), args.GetFloat("pivotY", 0.0f), 0.0f, 1.0f);
    }
}

bool Rotate::Update() {
    return RunTimedAnimation<W2DGraphicsFeature::Rotate>(
        _key, _started, _sequence, [this](W2DGraphicsFeature::Rotate& message) {
            message.duration = _time;
            message.angle = _angle;
            message.elapsed = 0.0f;
            message.pivot = _pivot;
            message.useOwnPivot = _useMyPivot;
            // No argument sets this, so the message carries the field's default, true.
            message.keepAngle = _keepAngle;
        });
}

} // namespace Actions
