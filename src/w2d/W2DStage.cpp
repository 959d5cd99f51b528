#include "w2d/W2DStage.h"

#include "game/InterfaceSeams.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DModel.h"

#include <typeinfo>

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DStage, "WSTG", Core::RefCounted);

W2DStage::W2DStage() = default;

W2DStage::~W2DStage() = default;

void W2DStage::AttachEntity(const Ptr<W2DEntity>& entity) {
    // The dynamic type, not the registered class: a kind that overrides the
    // hooks without a class declaration of its own is still no plain entity.
    entity->_plainKind = typeid(*entity) == typeid(W2DEntity);
    _entities.Append(entity);
    if (!entity->_plainKind) {
        _kinds.Append(entity);
    }
    entity->OnAttachToStage(this);
}

void W2DStage::RemoveEntity(const Ptr<W2DEntity>& entity) {
    // Held: the stage may hold the last reference.
    const Ptr<W2DEntity> held = entity;
    held->OnRemoveFromStage();
    if (_passing) {
        // A hook inside a pass: erasing would shift the entities the pass has
        // yet to visit. The slot is emptied and skipped, the gap closed when
        // the pass ends, and the entity, whose own hook may be running, lives
        // until then.
        const int index = _entities.FindIndex(held);
        if (index >= 0) {
            _entities[index] = Ptr<W2DEntity>();
        }
        const int kind = _kinds.FindIndex(held);
        if (kind >= 0) {
            _kinds[kind] = Ptr<W2DEntity>();
        }
        _leftDuringPass.Append(held);
        return;
    }
    const int index = _entities.FindIndex(held);
    if (index >= 0) {
        _entities.EraseIndex(index);
    }
    const int kind = _kinds.FindIndex(held);
    if (kind >= 0) {
        _kinds.EraseIndex(kind);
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
    // Entities attached by a hook join at the next pass.
    const bool outer = BeginPass();
    const int count = _kinds.Size();
    for (int i = 0; i < count && i < _kinds.Size(); i++) {
        if (W2DEntity* entity = _kinds[i].Get()) {
            entity->OnFrame();
        }
    }
    EndPass(outer);
}

namespace {

// A plain entity's Render would hand nothing over: hidden, no model, or its
// quad submitted with no change pending.
bool W2DStageNothingToSubmit(const W2DEntity& entity) {
    const W2DModel* model = entity.GetModel().Get();
    return !entity.IsVisible() || model == nullptr ||
           (!entity.IsTransformDirty() && !entity.IsUVDirty() && !model->NeedsResubmit() && model->IsSubmitted());
}

// Keeps the entities still attached, in their order.
void W2DStageKeepAttached(Util::Array<Ptr<W2DEntity>>& entities) {
    int kept = 0;
    const int count = entities.Size();
    for (int i = 0; i < count; i++) {
        if (entities[i].IsValid() && entities[i]->IsAttached()) {
            if (kept != i) {
                entities[kept] = entities[i];
            }
            kept++;
        }
    }
    while (entities.Size() > kept) {
        entities.EraseIndex(entities.Size() - 1);
    }
}

} // namespace

void W2DStage::Render() {
    if (W2DStagePauseShown()) {
        return;
    }
    const uint64_t changes = W2DModel::GetSceneChanges();
    if (_renderedAll && changes == _renderedChanges) {
        // Nothing a plain entity renders from changed since the last full
        // pass: only the other kinds have work.
        const bool outer = BeginPass();
        const int count = _kinds.Size();
        for (int i = 0; i < count && i < _kinds.Size(); i++) {
            if (W2DEntity* entity = _kinds[i].Get()) {
                entity->Render();
            }
        }
        EndPass(outer);
        return;
    }
    const bool outer = BeginPass();
    const int count = _entities.Size();
    for (int i = 0; i < count && i < _entities.Size(); i++) {
        W2DEntity* entity = _entities[i].Get();
        if (entity == nullptr) {
            continue;
        }
        if (!entity->_plainKind) {
            entity->Render();
        } else if (!W2DStageNothingToSubmit(*entity)) {
            entity->W2DEntity::Render();
        }
    }
    EndPass(outer);
    // A change made during the pass is seen at the next one.
    _renderedAll = true;
    _renderedChanges = changes;
}

bool W2DStage::BeginPass() {
    const bool outer = _passing;
    _passing = true;
    return outer;
}

void W2DStage::EndPass(bool outer) {
    _passing = outer;
    if (outer || _leftDuringPass.IsEmpty()) {
        return;
    }
    _entityLeft = false;
    W2DStageKeepAttached(_entities);
    W2DStageKeepAttached(_kinds);
    _leftDuringPass.Clear();
}

void W2DStage::DropDetachedEntities() {
    if (!_entityLeft) {
        return;
    }
    _entityLeft = false;
    W2DStageKeepAttached(_entities);
    W2DStageKeepAttached(_kinds);
}

void W2DStage::Discard() {
    _entities.Clear();
    _kinds.Clear();
    _leftDuringPass.Clear();
    _entityLeft = false;
    _renderedAll = false;
}

} // namespace W2D
