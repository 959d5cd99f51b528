#include "gameplay/W2DInputManager.h"

#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"

CORVANE_IMPLEMENT_CLASS(W2DInputManager, "W2IM", Game::Manager);

namespace {

void W2DInputManagerSendClicked(Game::Entity& entity, const Util::Guid& guid) {
    Ptr<W2DInputFeature::Clicked> clicked = W2DInputFeature::Clicked::Create();
    clicked->guid = guid;
    entity.GetDispatcher()->HandleMessage(clicked.Cast<Messaging::Message>());
}

} // namespace

W2DInputManager::W2DInputManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DInputManager::~W2DInputManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DInputManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
    _draggedEntity = nullptr;
    _hoverEntity = nullptr;
    _pressedEntity = nullptr;
    ignoredEntities.Clear();
}

void W2DInputManager::OnSave() {
    if (_draggedEntity.IsValid()) {
        const Ptr<Game::Entity> dragged = _draggedEntity;
        _draggedEntity = nullptr;
        dragged->GetDispatcher()->HandleMessage(W2DInputFeature::StopDrag::Create());
    }
    ignoredEntities.Clear();
}

void W2DInputManager::SetInputEnabled(bool enabled) {
    _inputBlocked = !enabled;
    if (!enabled && _hoverEntity.IsValid()) {
        _hoverEntity->GetDispatcher()->HandleMessage(W2DInputFeature::MouseOut::Create());
    }
}

void W2DInputManager::SendClick() {
    if (!_pressedEntity.IsValid()) {
        return;
    }
    // Held: a receiver may change the pressed entity.
    const Ptr<Game::Entity> entity = _pressedEntity;
    if (entity->GetCategory() == "Quad") {
        OnEmptyClick();
        return;
    }
    lastPressEmpty = false;
    W2DInputManagerSendClicked(*entity, entity->GetGuid(Attr::Guid));
    if (!entity->HasAttr(Attr::Container) || !EntityManager::HasInstance()) {
        return;
    }
    const Ptr<Game::Entity> container = EntityManager::Instance()->GetEntityByAttr(
        Attr::Attribute(Attr::Guid, entity->GetGuid(Attr::Container)), false);
    if (container.IsValid()) {
        W2DInputManagerSendClicked(*container, container->GetGuid(Attr::Guid));
    }
}

void W2DInputManager::OnEmptyClick() {
    // TODO: play the empty-click sound once the sound manager takes StartEffect.
    HandleMessage(W2DInputFeature::EmptyClick::Create());
}
