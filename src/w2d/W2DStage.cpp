#include "w2d/W2DStage.h"

#include "game/InterfaceSeams.h"
#include "w2d/W2DEntity.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DStage, "WSTG", Core::RefCounted);

W2DStage::W2DStage() = default;

W2DStage::~W2DStage() = default;

void W2DStage::AttachEntity(const Ptr<W2DEntity>& entity) {
    _entities.Append(entity);
    entity->OnAttachToStage(this);
}

void W2DStage::RemoveEntity(const Ptr<W2DEntity>& entity) {
    // Held: the stage may hold the last reference.
    const Ptr<W2DEntity> held = entity;
    held->OnRemoveFromStage();
    const int index = _entities.FindIndex(held);
    if (index >= 0) {
        _entities.EraseIndex(index);
    }
}

namespace {

// Asked by each pass on its own: while paused nothing advances and the
// records already handed over keep the scene on screen.
bool W2DStagePauseShown() {
    const std::function<bool()>& isPauseShown = Game::Interface().isPauseShown;
    return isPauseShown && isPauseShown();
}

} // namespace

void W2DStage::OnFrame() {
    DropDetachedEntities();
    if (W2DStagePauseShown()) {
        return;
    }
    const int count = _entities.Size();
    for (int i = 0; i < count; i++) {
        _entities[i]->OnFrame();
    }
}

void W2DStage::Render() {
    if (W2DStagePauseShown()) {
        return;
    }
    const int count = _entities.Size();
    for (int i = 0; i < count; i++) {
        _entities[i]->Render();
    }
}

void W2DStage::DropDetachedEntities() {
    int kept = 0;
    const int count = _entities.Size();
    for (int i = 0; i < count; i++) {
        if (_entities[i]->IsAttached()) {
            if (kept != i) {
                _entities[kept] = _entities[i];
            }
            kept++;
        }
    }
    while (_entities.Size() > kept) {
        _entities.EraseIndex(_entities.Size() - 1);
    }
}

void W2DStage::Discard() {
    _entities.Clear();
}

} // namespace W2D
