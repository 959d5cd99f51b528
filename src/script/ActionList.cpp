/*
 * Passes the calls made on one action on to a list of child actions, in list order. Execute and
 * the lifecycle calls reach every child, while Update steps a child only when it is the sole one.
 * Write stores the base items, a count and then the children, and Read takes them back in that
 * order.
 */
#include "script/ActionList.h"

#include "foundation/core/RttiMacros.h"
#include "script/ActionReader.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ActionList, "ACLI", Actions::Action);

ActionList::ActionList() = default;

ActionList::~ActionList() = default;

bool ActionList::PrepareAll(const Ptr<Core::RefCounted>& argument) {
    bool all = true;
    for (const Ptr<Action>& child : _children) {
        // The child's Prepare stands before the && so that it still runs after an earlier child
        // answered false; swapped, the remaining children would be skipped.
        all = child->Prepare(argument) && all;
    }
    return all;
}

void ActionList::Activate() {
    ForEachChild<&Action::Activate>();
}

void ActionList::Deactivate() {
    ForEachChild<&Action::Deactivate>();
}

void ActionList::Finish() {
    ForEachChild<&Action::Finish>();
}

void ActionList::Reset() {
    ForEachChild<&Action::Reset>();
}

void ActionList::NotifyEntityLoad() {
    ForEachChild<&Action::NotifyEntityLoad>();
}

void ActionList::Execute() {
    // A list without a target leaves the children's own targets in place, unlike SetEntity, which
    // hands down a null entity too.
    if (HasEntity()) {
        for (const Ptr<Action>& child : _children) {
            child->SetEntity(_entity);
        }
    }
    ForEachChild<&Action::Execute>();
}

bool ActionList::Update() {
    // With no children or with two or more the answer is false at once, and no child is updated.
    return _children.Size() == 1 && _children[0]->Update();
}

void ActionList::SetEntity(const Ptr<Game::Entity>& entity) {
    Action::SetEntity(entity);
    for (const Ptr<Action>& child : _children) {
        child->SetEntity(entity);
    }
}

void ActionList::Write(const Ptr<ActionReader>& reader) {
    Action::Write(reader);
    reader->WriteInt(_children.Size());
    for (const Ptr<Action>& child : _children) {
        child->Write(reader);
    }
}

void ActionList::Read(const Ptr<ActionReader>& reader) {
    Action::Read(reader);
    const int count = reader->ReadInt();
    // Children are appended, so a list that already holds some keeps them in front of those it
    // reads.
    for (int i = 0; i < count; i++) {
        // The reader refuses a class that is no action.
        _children.Append(reader->ReadAction());
    }
}

} // namespace Actions
