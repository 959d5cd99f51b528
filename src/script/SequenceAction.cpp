/*
 * Steps a list of child actions in order, with _currentIndex as the position and _running telling
 * whether a pass is under way. Update begins a pass through Start or goes on with one through
 * Continue, and calls Stop once no child is left to run. Finish and Execute work on the children
 * from the current position on. An entity set on the sequence is passed down to its children.
 */
#include "script/SequenceAction.h"

#include "foundation/core/RttiMacros.h"
#include "game/GameTimeSource.h"
#include "script/ActionReader.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SequenceAction, "SEQA", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SequenceAction);

SequenceAction::SequenceAction() = default;

SequenceAction::~SequenceAction() = default;

void SequenceAction::AddAction(const Ptr<Action>& action) {
    // A nested sequence gives up its children and is not kept itself, so its own position and
    // running state play no part. Adding a sequence of B and C after A gives A, B, C.
    if (action->GetRtti()->IsDerivedFrom(SequenceAction::RTTI)) {
        const SequenceAction* nested = static_cast<const SequenceAction*>(action.Get());
        // Iterates over a copy, so the loop holds even when a sequence is added to itself and the
        // calls below grow _children.
        const Util::Array<Ptr<Action>> children = nested->_children;
        for (const Ptr<Action>& child : children) {
            AddAction(child);
        }
    } else {
        _children.Append(action);
    }
    // SetEntity also reaches the children added earlier. Once the sequence has an entity, a child
    // bringing another does not change it.
    if (action->HasEntity() && !HasEntity()) {
        SetEntity(action->GetEntity());
    }
}

void SequenceAction::AddActions(const Util::Array<Ptr<Action>>& actions) {
    for (const Ptr<Action>& action : actions) {
        AddAction(action);
    }
}

void SequenceAction::FinishCurrent() {
    if (_currentIndex < 0) {
        return;
    }
    if (_currentIndex < _children.Size()) {
        _children[_currentIndex]->Finish();
    }
    // The following child is not stepped here but left to the next Update. With 3 children at
    // index 2, the index becomes 3 and the sequence ends at -1.
    _currentIndex++;
    if (_currentIndex >= _children.Size()) {
        _currentIndex = -1;
        _running = false;
    }
}

void SequenceAction::UpdateCurrentEntity() {
    if (_currentIndex >= 0 && _currentIndex < _children.Size()) {
        _children[_currentIndex]->SetEntity(_entity);
    }
}

void SequenceAction::Activate() {
    _running = false;
    _startTime = 0.0;
    for (const Ptr<Action>& child : _children) {
        child->Activate();
    }
    _currentIndex = 0;
}

void SequenceAction::Deactivate() {
    for (const Ptr<Action>& child : _children) {
        child->Deactivate();
    }
}

void SequenceAction::HandleMessage(const Ptr<Messaging::Message>& message) {
    for (const Ptr<Action>& child : _children) {
        child->HandleMessage(message);
    }
}

bool SequenceAction::Start() {
    _running = true;
    _startTime = GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
    // Overwrites an index set from outside, so resuming in the middle needs _running set as well,
    // which makes Update bypass Start.
    _currentIndex = 0;
    return Continue();
}

bool SequenceAction::Continue() {
    while (_currentIndex >= 0 && _currentIndex < _children.Size()) {
        // Held here: a child may stop this sequence, or its trigger, while it runs.
        const Ptr<Action> child = _children[_currentIndex];
        if (HasEntity()) {
            child->SetEntity(_entity);
        }
        if (child->Update()) {
            // The index stays on this child. If children 0 and 1 answer false and child 2 true,
            // one call steps all three and the next begins at 2.
            return true;
        }
        // A child that stops this sequence during its Update leaves the index at -1. Without this
        // test the increment would make it 0 and the loop would begin again at the first child.
        if (!_running) {
            return false;
        }
        _currentIndex++;
    }
    return false;
}

bool SequenceAction::Update() {
    if (!_running) {
        const bool running = Start();
        if (!running) {
            Stop();
        }
        return running;
    }
    if (Continue()) {
        return true;
    }
    // After the last child has answered false the index equals the number of children, so Stop
    // resets the position without stopping a child.
    Stop();
    return false;
}

void SequenceAction::Stop() {
    if (_currentIndex >= 0 && _currentIndex < _children.Size() && _children[_currentIndex].IsValid()) {
        _children[_currentIndex]->Stop();
    }
    _currentIndex = -1;
    _running = false;
}

void SequenceAction::Finish() {
    // An idle sequence has nothing to finish, unlike Execute and GetDuration, which treat -1 as
    // the first child.
    if (_currentIndex < 0) {
        return;
    }
    for (int i = _currentIndex; i < _children.Size(); i++) {
        if (_children[i].IsValid()) {
            _children[i]->Finish();
        }
    }
    _currentIndex = -1;
    _running = false;
}

void SequenceAction::Execute() {
    if (HasEntity()) {
        for (const Ptr<Action>& child : _children) {
            child->SetEntity(_entity);
        }
    }
    // At index 2 of 5 this executes children 2, 3 and 4; at -1 it executes the whole list.
    for (int i = FirstRemaining(); i < _children.Size(); i++) {
        _children[i]->Execute();
    }
}

bool SequenceAction::Prepare(const Ptr<Core::RefCounted>& argument) {
    bool all = true;
    for (const Ptr<Action>& child : _children) {
        // Prepare stands left of the && so that a child is still prepared after an earlier one
        // answered false.
        all = child->Prepare(argument) && all;
    }
    return all;
}

double SequenceAction::GetDuration() const {
    double duration = 0.0;
    for (int i = FirstRemaining(); i < _children.Size(); i++) {
        duration += _children[i]->GetDuration();
    }
    return duration;
}

void SequenceAction::SetEntity(const Ptr<Game::Entity>& entity) {
    Action::SetEntity(entity);
    for (const Ptr<Action>& child : _children) {
        child->SetEntity(entity);
    }
}

// Read must take the values in this same order. _running and _startTime are not written, so Read
// leaves them unchanged.
void SequenceAction::Write(const Ptr<ActionReader>& reader) {
    Action::Write(reader);
    reader->WriteInt(_children.Size());
    reader->WriteInt(_currentIndex);
    reader->WriteInt(_secondIndex);
    reader->WriteBool(_writeChildren);
    if (_writeChildren) {
        for (const Ptr<Action>& child : _children) {
            child->Write(reader);
        }
    }
}

void SequenceAction::Read(const Ptr<ActionReader>& reader) {
    Action::Read(reader);
    const int count = reader->ReadInt();
    _currentIndex = reader->ReadInt();
    _secondIndex = reader->ReadInt();
    _writeChildren = reader->ReadBool();
    // Children are appended to those already held. Without the flag the count goes unused and the
    // indices apply to the children already present.
    if (_writeChildren) {
        for (int i = 0; i < count; i++) {
            _children.Append(reader->ReadAction());
        }
    }
}

} // namespace Actions
