/*
 * Starts an opacity fade on the target entity and, for a sequenced blend, keeps Update answering
 * true until the fade is over. The fade itself is carried out by whatever handles the message;
 * this action only sends it and waits. How it waits depends on the entity: a graphics property is
 * asked about the animation key, a quad or text property whether it is idle.
 */
#include "script/Blend.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"
#include "w2d/EQuadProperty.h"
#include "w2d/TextProperty.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Blend, "ABLD", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::Blend);
// These initialisers run for their side effect, declaring the two bool keys; the variables
// themselves are not read.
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
    const auto fill = [this](W2DGraphicsFeature::Blend& message) {
        message.duration = _time;
        message.elapsed = 0.0f;
        // -1 lies outside the percent range and stands for no start value. A "fromvalue=30"
        // without "usefromvalue" is therefore still sent as -1.
        message.fromValue = _useFromValue ? _fromValue : -1.0f;
        message.toValue = _toValue;
    };
    // Without "sequence" the wait flag is false, so the message goes out and the action completes
    // in the same call.
    if (!_sequence || !_entity.IsValid() || FindGraphicsProperty().IsValid()) {
        return RunTimedAnimation<W2DGraphicsFeature::Blend>(_key, _started, _sequence, fill);
    }
    // Without a graphics property the entity's quad, else its text, decides
    // the wait; with neither the blend completes at once.
    if (!_started) {
        RunTimedAnimation<W2DGraphicsFeature::Blend>(_key, _started, false, fill);
        // With its wait flag false, RunTimedAnimation sends the message and clears _started.
        // Setting it again keeps the following frames from sending the fade a second time.
        _started = true;
    }
    if (IsBlendIdle()) {
        // Clearing the flag lets a later run of the same action send a new fade.
        _started = false;
        return false;
    }
    return true;
}

// Needs a valid entity, which Update has checked before it gets here. The quad is looked up first,
// so the text is not consulted when both exist.
bool Blend::IsBlendIdle() const {
    if (const Ptr<Game::Property> quad = _entity->FindProperty(W2DGameFeature::EQuadProperty::RTTI); quad.IsValid()) {
        return quad.Cast<W2DGameFeature::EQuadProperty>()->IsIdle();
    }
    if (const Ptr<Game::Property> text = _entity->FindProperty(W2DGameFeature::TextProperty::RTTI); text.IsValid()) {
        return text.Cast<W2DGameFeature::TextProperty>()->IsIdle();
    }
    return true;
}

} // namespace Actions
