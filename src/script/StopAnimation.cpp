/*
 * Runs a stop request as a timed animation, with the waiting left to the shared RunTimedAnimation
 * helper.
 */
#include "script/StopAnimation.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StopAnimation, "STAA", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::StopAnimation);
[[maybe_unused]] static const bool stopAnimationStopblendIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::StopAnimation", "stopblend");

StopAnimation::StopAnimation() = default;

StopAnimation::~StopAnimation() = default;

void StopAnimation::ParseArgs(const Util::CommandLineArgs& args) {
    // The base class has to read its own arguments as well; "stopblend" is the one added here.
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("stopblend")) {
        _stopBlend = args.GetBool("stopblend", false);
    }
}

bool StopAnimation::Update() {
    // The key and the started flag are members because they must last from one Update to the next
    // while the request is pending.
    return RunTimedAnimation<W2DGraphicsFeature::StopAnimation>(
        _key, _started, true, [this](W2DGraphicsFeature::StopAnimation& message) {
            message.stopBlend = _stopBlend;
        });
}

} // namespace Actions
