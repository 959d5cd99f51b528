/*
 * Makes one item of the game follow the mouse while the game runs. The item is found by name among
 * the configured ids on entering and on starting, and kept in _dragEntity; an empty pointer turns
 * the frame step off. While the item is visible, each frame moves it to the mouse and keeps it out
 * of picking, so clicks reach what lies beneath. Leaving only drops the pointer, finishing hides
 * the item first, and a skip message ends the game.
 */
#include "minigames/Drag.h"

#include "db/Reader.h"
#include "game/BaseGameMessages.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/ScriptMiniGame.h"

CORVANE_IMPLEMENT_CLASS(Drag, "DRAG", MiniGame);

Drag::Drag() = default;

Drag::~Drag() = default;

void Drag::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    _items.Clear();
    if (reader->HasAttr(Attr::Items)) {
        _items = GuidsFromString(reader->GetString(Attr::Items));
    }
}

// Does not stop at the first match, so with several items of that name the last in _items wins.
Ptr<Game::Entity> Drag::FindDragItem() const {
    Ptr<Game::Entity> found;
    if (!EntityManager::HasInstance()) {
        return found;
    }
    for (const Util::Guid& guid : _items) {
        if (!guid.IsValid()) {
            continue;
        }
        const Ptr<Game::Entity> entity =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
        if (entity.IsValid() && entity->HasAttr(Attr::Name) && entity->GetString(Attr::Name) == kDragItemName) {
            found = entity;
        }
    }
    return found;
}

void Drag::IgnoreDragItem() {
    MiniGamePanel::IgnoreInPicking(_dragEntity);
}

void Drag::OnEnter() {
    const Ptr<Messaging::Message> skip = ScriptMiniGame::MakeSkipMessage(*this);
    // An item found earlier is kept when the search comes up empty.
    if (const Ptr<Game::Entity> item = FindDragItem(); item.IsValid()) {
        _dragEntity = item;
    }
    IgnoreDragItem();
    ScriptMiniGame::PassToInterfaceManager(skip);
}

void Drag::Start() {
    MiniGame::Start();
    if (const Ptr<Game::Entity> item = FindDragItem(); item.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(item, item->GetGuid(Attr::Guid), true);
        _dragEntity = item;
    }
    IgnoreDragItem();
    Ptr<W2DGameFeature::SetInfo> info = W2DGameFeature::SetInfo::Create();
    info->visible = false;
    ScriptMiniGame::PassToInterfaceManager(info.Cast<Messaging::Message>());
    ScriptMiniGame::ReleaseCursorElement();
}

void Drag::HandleMessage(const Ptr<Messaging::Message>& message) {
    ScriptMiniGame::FinishOnSkip(*this, message);
}

void Drag::OnFrame() {
    // A hidden item is left where it is; the flag is read each frame, so showing the item again
    // resumes the carrying.
    if (!_dragEntity.IsValid() || !_dragEntity->GetBool(Attr::W2DVisible)) {
        return;
    }
    // A save within the level empties the input manager's ignore list; the
    // carried item would then be picked and block every click beneath it.
    IgnoreDragItem();
    Math::float2 mouse;
    Input::InputServer* input = Input::InputServer::Instance();
    if (input != nullptr && input->GetDefaultMouse().IsValid()) {
        mouse = input->GetDefaultMouse()->GetPixelPosition();
    }
    Math::matrix44 transform = _dragEntity->GetMatrix44(Attr::Transform);
    // Only row 3, which holds the translation, is replaced; the rows for rotation and scale stay
    // as read.
    transform.row(3) = Math::float4(mouse.x(), mouse.y(), kDragDepth, kDragDepth);
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    _dragEntity->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    // Stored as well as sent, since the next frame starts from this attribute.
    _dragEntity->SetMatrix44(Attr::Transform, transform);
}

void Drag::OnLeave() {
    MiniGame::OnLeave();
    _dragEntity = nullptr;
}

void Drag::Finish() {
    if (_dragEntity.IsValid()) {
        // Hidden before the pointer is dropped, as the message needs the entity and its id.
        W2DGameFeature::PropertyCalls::SendVisibility(_dragEntity, _dragEntity->GetGuid(Attr::Guid), false);
    }
    _dragEntity = nullptr;
    MiniGame::Finish();
}
