/*
 * Starts a move by message, then polls it from later Update calls. _sent marks a run in progress:
 * it stops the start message from going out again while the move is awaited, and is cleared when
 * the run ends so that the same action can run again.
 */
#include "script/SetPosition.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetPosition, "ASET", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SetPosition);
[[maybe_unused]] static const bool setPositionSequenceIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetPosition", "sequence");
[[maybe_unused]] static const bool setPositionIsCurveIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetPosition", "isCurve");

SetPosition::SetPosition() = default;

SetPosition::~SetPosition() = default;

void SetPosition::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    const auto read = [&args](const char* key, float& value) {
        if (args.HasArg(key)) {
            value = args.GetFloat(key, 0.0f);
        }
    };
    read("time", _time);
    read("startx", _start.x());
    read("starty", _start.y());
    read("endx", _end.x());
    read("endy", _end.y());
    if (args.HasArg("sequence")) {
        _sequence = args.GetBool("sequence", true);
    }
    if (args.HasArg("isCurve")) {
        _isCurve = args.GetBool("isCurve", false);
    }
    // "isCurve" has to be read first, as the control points are ignored on a straight move. P1 (1,
    // 2) and P2 (3, 4) are packed as (1, 2, 3, 4).
    if (_isCurve) {
        read("curveP1X", _curve.x());
        read("curveP1Y", _curve.y());
        read("curveP2X", _curve.z());
        read("curveP2Y", _curve.w());
    }
}

bool SetPosition::Update() {
    if (!_entity.IsValid()) {
        return false;
    }
    if (!_sent) {
        Ptr<W2DGraphicsFeature::SetPosition> message = W2DGraphicsFeature::SetPosition::Create();
        message->duration = _time;
        // A fresh key for each run lets the wait below ask about this move and not an earlier one.
        _key.Generate();
        message->animationKey = _key;
        message->start = _start;
        message->end = _end;
        message->elapsed = 0.0f;
        message->isCurve = _isCurve;
        message->curve = _curve;
        _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
        _sent = true;
    }
    if (!_sequence) {
        _sent = false;
        return false;
    }
    if (FindGraphicsProperty().IsValid()) {
        if (IsSequenceRunning(_key)) {
            return true;
        }
        _sent = false;
        return false;
    }
    // Reached only by a sequenced action whose entity has no graphics property. The action does
    // not poll here, so its sequence goes on at once.
    _entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(this));
    _sent = false;
    return false;
}

} // namespace Actions
