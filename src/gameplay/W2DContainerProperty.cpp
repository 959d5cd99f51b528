/*
 * Parses the entity's content list and its two state lists into records keyed by Guid, one for
 * visibility and one for enabling, and works from those records until deactivation. A visibility
 * or enable message with the container's own Guid is passed on to the recorded contents, combined
 * with each one's record; a message with another Guid only updates a record that already exists.
 * Both cascades share one running mark per container and one file-wide pointer, which stops
 * containers that hold each other from looping. Activation has to fill the records before it
 * cascades, and saving has to happen before deactivation clears them.
 */
#include "gameplay/W2DContainerProperty.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "script/SetEnable.h"
#include "w2d/W2DGraphicsMessages.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DContainerProperty, "CONT", Game::Property);

namespace {

// The container whose cascade is running, innermost first; a warning about
// a refused cascade names it. Main thread only, like every property.
const W2DContainerProperty* gW2DContainerCascading = nullptr;

// Used to name entities in warnings. An empty Name counts as none, so the text falls back to the
// Guid and then to "?".
Util::String W2DContainerEntityName(const Game::Entity& entity) {
    if (entity.HasAttr(Attr::Name) && !entity.GetString(Attr::Name).IsEmpty()) {
        return entity.GetString(Attr::Name);
    }
    return entity.HasAttr(Attr::Guid) ? entity.GetGuid(Attr::Guid).AsString() : Util::String("?");
}

// Holds the running-cascade marks for one cascade and puts them back.
class W2DContainerCascade {
public:
    // The previous pointer is kept so that a cascade started inside another one hands the mark
    // back to the outer container when it ends.
    W2DContainerCascade(const W2DContainerProperty* container, bool& flag)
        : _previous(gW2DContainerCascading), _flag(flag) {
        gW2DContainerCascading = container;
        _flag = true;
    }
    // Runs on every way out of the handler's scope. Plain false is the right value to restore,
    // because both handlers call RefusesCascade first and so never get here with the flag already
    // set.
    ~W2DContainerCascade() {
        _flag = false;
        gW2DContainerCascading = _previous;
    }
    // A copy would clear the flag and reset the pointer a second time, while the cascade might
    // still be running.
    W2DContainerCascade(const W2DContainerCascade&) = delete;
    W2DContainerCascade& operator=(const W2DContainerCascade&) = delete;

private:
    const W2DContainerProperty* _previous;
    // Refers to the container's own member, so the container must outlive this object.
    bool& _flag;
};

} // namespace

W2DContainerProperty::W2DContainerProperty() = default;

W2DContainerProperty::~W2DContainerProperty() = default;

// The AcceptsMessage check keeps an id from being registered twice when it has already been
// accepted.
void W2DContainerProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DGraphicsFeature::SetVisibilityMsg::MessageId,
                                        &Actions::SetEnable::MessageId, &W2DGraphicsFeature::CorvaneMoveXY::MessageId,
                                        &CheckEntityState::MessageId};
    for (const Messaging::Id* id : ids) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DContainerProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        OnSetVisibility(*message.Cast<W2DGraphicsFeature::SetVisibilityMsg>());
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        OnSetEnable(*message.Cast<Actions::SetEnable>());
    } else if (message->CheckId(W2DGraphicsFeature::CorvaneMoveXY::MessageId)) {
        OnMoveXY(message);
    } else if (message->CheckId(CheckEntityState::MessageId)) {
        OnCheckEntityState(message);
    } else {
        Game::Property::HandleMessage(message);
    }
}

// The starting states go through the same handlers as later messages, but by direct call, not
// through the entity's dispatcher. A missing W2DVisible or W2DEnabled counts as false, so such a
// container starts by sending false to its contents even where their record says 1.
void W2DContainerProperty::OnActivate() {
    Game::Property::OnActivate();
    Game::Entity& entity = *GetEntity();
    // Needed before the handlers run: they compare a message's Guid with this one to tell a
    // cascade from a record update.
    _ownGuid = entity.GetGuid(Attr::Guid);
    ReadStates();

    Ptr<W2DGraphicsFeature::SetVisibilityMsg> visibility = W2DGraphicsFeature::SetVisibilityMsg::Create();
    visibility->guid = _ownGuid;
    visibility->visible = entity.HasAttr(Attr::W2DVisible) && entity.GetBool(Attr::W2DVisible);
    OnSetVisibility(*visibility);
    Ptr<Actions::SetEnable> enable = Actions::SetEnable::Create();
    enable->SetEntityGuid(_ownGuid);
    enable->SetState(entity.HasAttr(Attr::W2DEnabled) && entity.GetBool(Attr::W2DEnabled));
    OnSetEnable(*enable);

    // Asked again because the two cascades above have run the handlers of other entities.
    if (!HasEntity() || !entity.HasAttr(Attr::Transform)) {
        return;
    }
    Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
    _containerDepth = transform.row(3).z();
    // A container at z 5 with a content at z 2 leaves the content at 7 and itself at 0. Zeroing
    // the stored z keeps a later activation from adding the same depth again. A depth of zero or
    // below is left alone.
    if (_containerDepth > 0.0f && !_depthApplied) {
        ApplyDepthToContents();
        transform.row(3).z() = 0.0f;
        entity.SetMatrix44(Attr::Transform, transform);
    }
}

// The three lists belong together by index. With entities "A;B;C" and visible "1;0", A is recorded
// as shown, B as hidden, and C gets no visibility record. That matters beyond visibility, since
// moves and the depth shift also go by the visibility records.
void W2DContainerProperty::ReadStates() {
    const Game::Entity& entity = *GetEntity();
    const auto listOf = [&](const Attr::AttrId& attr) {
        return entity.HasAttr(attr) ? entity.GetString(attr).Tokenize(";", ' ') : Util::Array<Util::String>();
    };
    const Util::Array<Util::String> guids = listOf(Attr::Entities);
    const Util::Array<Util::String> visible = listOf(Attr::EntityStateVisible);
    const Util::Array<Util::String> enabled = listOf(Attr::EntityStateEnabled);
    if (visible.Size() != guids.Size() || enabled.Size() != guids.Size()) {
        Core::Warning("W2DContainerProperty: container '%s' lists %d contents, %d visible and %d enabled states; "
                      "a content without a state keeps none.\n",
                      OwnName().AsCharPtr(), guids.Size(), visible.Size(), enabled.Size());
    }
    for (int i = 0; i < guids.Size(); i++) {
        const Util::Guid guid = Util::Guid::FromStringStatic(guids[i]);
        if (!guid.IsValid()) {
            Core::Warning("W2DContainerProperty: '%s' in the contents of container '%s' is no Guid, skipped.\n",
                          guids[i].AsCharPtr(), OwnName().AsCharPtr());
            continue;
        }
        // Pairs each token list with the dictionary it fills, so that one loop applies the same
        // checks to both.
        const struct {
            const Util::Array<Util::String>& tokens;
            Util::Dictionary<Util::Guid, bool>& states;
        } lists[] = {{visible, _visibleStates}, {enabled, _enabledStates}};
        for (const auto& list : lists) {
            // An index past the end of a shorter list leaves no record. For a Guid listed twice,
            // the first state recorded wins.
            if (i >= list.tokens.Size() || list.states.Contains(guid)) {
                continue;
            }
            // Just the exact texts "1" and "0" count; anything else leaves the content without a
            // record in that dictionary.
            if (list.tokens[i] == "1" || list.tokens[i] == "0") {
                list.states.Add(guid, list.tokens[i] == "1");
            } else {
                Core::Warning("W2DContainerProperty: state '%s' of content %s in container '%s' is neither 1 nor 0, "
                              "skipped.\n",
                              list.tokens[i].AsCharPtr(), guids[i].AsCharPtr(), OwnName().AsCharPtr());
            }
        }
    }
}

void W2DContainerProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    // ReadStates skips Guids that are already recorded, so records left here would override the
    // entity's lists at the next activation.
    _visibleStates.Clear();
    _enabledStates.Clear();
}

// The flag covers both kinds of cascade, so an enable message is also refused while a visibility
// cascade runs. If A holds B and B holds A, enabling A enables B, B sends to A, and A stops there
// with a warning that names B.
bool W2DContainerProperty::RefusesCascade() const {
    if (!_cascading) {
        return false;
    }
    const W2DContainerProperty* from = gW2DContainerCascading;
    Core::Warning("W2DContainerProperty: container '%s' ignores the cascade of container '%s', which reaches it "
                  "while it cascades itself (containers that hold each other).\n",
                  OwnName().AsCharPtr(),
                  from != nullptr && from->HasEntity() ? from->OwnName().AsCharPtr() : OwnName().AsCharPtr());
    return true;
}

void W2DContainerProperty::OnSetVisibility(const W2DGraphicsFeature::SetVisibilityMsg& message) {
    if (!message.guid.IsValid() || !HasEntity()) {
        return;
    }
    // Meant for a content: its record changes, but nothing is sent to it. The new value counts at
    // the next cascade, in CheckEntityState answers and on saving. An unknown Guid is ignored and
    // never added.
    if (message.guid != _ownGuid) {
        const int index = _visibleStates.FindIndex(message.guid);
        if (index != -1) {
            _visibleStates.ValueAtIndex(index) = message.visible;
        }
        return;
    }
    if (RefusesCascade()) {
        return;
    }
    const Ptr<Game::Entity> self = GetEntity();
    if (self->HasAttr(Attr::W2DVisible)) {
        self->SetBool(Attr::W2DVisible, message.visible);
    }
    W2DContainerCascade cascade(this, _cascading);
    // Keys copied: a content's answer may change the records.
    const Util::Array<Util::Guid> contents = _visibleStates.KeysAsArray();
    for (const Util::Guid& guid : contents) {
        const Ptr<Game::Entity> content = PropertyCalls::FindEntity(guid);
        // Looked up afresh on each turn, because an index taken before the loop could be stale
        // after another content's handler has changed the records.
        const int index = _visibleStates.FindIndex(guid);
        if (!content.IsValid() || index == -1) {
            continue;
        }
        Ptr<W2DGraphicsFeature::SetVisibilityMsg> show = W2DGraphicsFeature::SetVisibilityMsg::Create();
        // Hiding the container leaves the records untouched, so showing it restores the earlier
        // picture. With A recorded 1 and B recorded 0, hiding sends false to both, and showing
        // sends true to A and false to B.
        show->visible = message.visible && _visibleStates.ValueAtIndex(index);
        show->noForward = true;
        content->GetDispatcher()->HandleMessage(show.Cast<Messaging::Message>());
    }
}

// Follows the same steps as OnSetVisibility, but on the enable records, so a content with just one
// kind of record is reached by just that cascade.
void W2DContainerProperty::OnSetEnable(const Actions::SetEnable& action) {
    const Util::Guid& target = action.GetEntityGuid();
    if (!target.IsValid() || !HasEntity()) {
        return;
    }
    if (target != _ownGuid) {
        const int index = _enabledStates.FindIndex(target);
        if (index != -1) {
            _enabledStates.ValueAtIndex(index) = action.GetState();
        }
        return;
    }
    if (RefusesCascade()) {
        return;
    }
    const Ptr<Game::Entity> self = GetEntity();
    if (self->HasAttr(Attr::W2DEnabled)) {
        self->SetBool(Attr::W2DEnabled, action.GetState());
    }
    W2DContainerCascade cascade(this, _cascading);
    const Util::Array<Util::Guid> contents = _enabledStates.KeysAsArray();
    for (const Util::Guid& guid : contents) {
        const Ptr<Game::Entity> content = PropertyCalls::FindEntity(guid);
        const int index = _enabledStates.FindIndex(guid);
        if (!content.IsValid() || index == -1) {
            continue;
        }
        Ptr<Actions::SetEnable> enable = Actions::SetEnable::Create();
        // Names the content's own Guid, so a content that is itself a container takes this as its
        // own switch and cascades further.
        enable->SetEntityGuid(guid);
        enable->SetState(action.GetState() && _enabledStates.ValueAtIndex(index));
        enable->SetNoForward(true);
        content->GetDispatcher()->HandleMessage(enable.Cast<Messaging::Message>());
    }
}

// Hands the same message object to each content that can be found. The container's own Transform
// is not touched here.
void W2DContainerProperty::OnMoveXY(const Ptr<Messaging::Message>& message) {
    const Util::Array<Util::Guid> contents = _visibleStates.KeysAsArray();
    for (const Util::Guid& guid : contents) {
        const Ptr<Game::Entity> content = PropertyCalls::FindEntity(guid);
        if (content.IsValid()) {
            content->GetDispatcher()->HandleMessage(message);
        }
    }
}

// A Guid in neither record leaves the message unhandled. When one record exists, just that field
// is overwritten and the other keeps the sender's value, yet the message counts as handled.
void W2DContainerProperty::OnCheckEntityState(const Ptr<Messaging::Message>& message) {
    CheckEntityState& check = *message.Cast<CheckEntityState>();
    const int visible = _visibleStates.FindIndex(check.guid);
    const int enabled = _enabledStates.FindIndex(check.guid);
    if (visible == -1 && enabled == -1) {
        return;
    }
    if (visible != -1) {
        check.visible = _visibleStates.ValueAtIndex(visible);
    }
    if (enabled != -1) {
        check.enabled = _enabledStates.ValueAtIndex(enabled);
    }
    check.SetHandled();
}

void W2DContainerProperty::ApplyDepthToContents() {
    const Util::Array<Util::Guid> contents = _visibleStates.KeysAsArray();
    for (const Util::Guid& guid : contents) {
        const Ptr<Game::Entity> content = PropertyCalls::FindEntity(guid);
        if (!content.IsValid() || !content->HasAttr(Attr::Transform)) {
            continue;
        }
        Math::matrix44 transform = content->GetMatrix44(Attr::Transform);
        transform.row(3).z() += _containerDepth;
        Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
        update->SetMatrix(transform);
        content->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
        // Written here too: a content without a transformable property keeps the new depth as well.
        content->SetMatrix44(Attr::Transform, transform);
    }
    _depthApplied = true;
}

// Without a level name, a config manager or the config entry the answer is false, and OnSave
// writes the states. With the fragments "attic;cellar", a level named "attic_2" keeps its stored
// lists.
bool W2DContainerProperty::KeepsStoredStates() const {
    const Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::Level) || !ConfigManager::HasInstance() ||
        !ConfigManager::Instance()->HasAttr("content", "container_keep_state")) {
        return false;
    }
    const Util::String fragments = ConfigManager::Instance()->GetString("content", "container_keep_state");
    return PropertyCalls::ContainsAnyFragment(entity.GetString(Attr::Level), fragments.Tokenize(";", ' '));
}

// Rebuilds the lists from the stored order and drops contents that are no longer found. "A;B;C"
// with B gone, A shown and C hidden becomes "A;C;" with visible "1;0;". After OnDeactivate the
// records are empty, and each state would come out as 0.
void W2DContainerProperty::OnSave() {
    Game::Property::OnSave();
    if (!HasEntity() || KeepsStoredStates()) {
        return;
    }
    Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::Entities)) {
        return;
    }
    Util::String entities;
    Util::String visible;
    Util::String enabled;
    for (const Util::String& token : entity.GetString(Attr::Entities).Tokenize(";", ' ')) {
        const Util::Guid guid = Util::Guid::FromStringStatic(token);
        const Ptr<Game::Entity> content = guid.IsValid() ? PropertyCalls::FindEntity(guid) : nullptr;
        if (!content.IsValid()) {
            continue;
        }
        const int shown = _visibleStates.FindIndex(guid);
        const int on = _enabledStates.FindIndex(guid);
        // Each content that is kept adds one token to all three strings, which keeps their indices
        // in step for ReadStates.
        entities.Append(guid.AsString());
        entities.Append(";");
        // A content without the attribute or without a record is written as 0, so a state that was
        // missing before becomes an explicit 0.
        visible.Append(content->HasAttr(Attr::W2DVisible) && shown != -1 && _visibleStates.ValueAtIndex(shown)
                           ? "1;"
                           : "0;");
        enabled.Append(content->HasAttr(Attr::W2DEnabled) && on != -1 && _enabledStates.ValueAtIndex(on) ? "1;"
                                                                                                         : "0;");
    }
    if (entity.HasAttr(Attr::EntityStateVisible)) {
        entity.SetString(Attr::EntityStateVisible, visible);
    }
    if (entity.HasAttr(Attr::EntityStateEnabled)) {
        entity.SetString(Attr::EntityStateEnabled, enabled);
    }
    entity.SetString(Attr::Entities, entities);
}

Util::String W2DContainerProperty::OwnName() const {
    return HasEntity() ? W2DContainerEntityName(*GetEntity()) : Util::String("?");
}

} // namespace W2DGameFeature
