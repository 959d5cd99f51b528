/*
 * Keeps the stages in an array for ordered updates and, beside it, a dictionary from name to array
 * position, so the two have to change together. A frame updates the stages by position and then
 * renders the current one. The entity list is separate from both and keeps no order.
 */
#include "w2d/W2DServer.h"

#include "foundation/core/Debug.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DStage.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DServer, "WDSV", Core::RefCounted);

W2DServer::W2DServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DServer::~W2DServer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DServer::Open() {
    _isOpen = true;
    _frameCount = 0;
}

void W2DServer::Close() {
    DiscardAllStages();
    _isOpen = false;
}

Ptr<W2DStage> W2DServer::CreateStage(const Util::String& name) {
    CORVANE_ASSERT_MSG(!_stageIndex.Contains(name), "a stage name is created once");
    Ptr<W2DStage> stage = W2DStage::Create();
    stage->SetName(name);
    _stages.Append(stage);
    _stageIndex.Add(name, _stages.Size() - 1);
    if (!_currentStage.IsValid()) {
        _currentStage = stage;
    }
    return stage;
}

void W2DServer::DiscardStage(const Ptr<W2DStage>& stage) {
    // The argument may refer to a slot of _stages itself, as handed out by GetStages. This copy
    // keeps the reference usable and the stage alive past the erase, up to Discard.
    const Ptr<W2DStage> held = stage;
    const int entry = _stageIndex.FindIndex(held->GetName());
    CORVANE_ASSERT_MSG(entry >= 0, "only a stage of this server is discarded");
    const int position = _stageIndex.ValueAtIndex(entry);
    _stages.EraseIndex(position);
    _stageIndex.EraseAtIndex(entry);
    // Stages behind the erased slot moved down by one. With A, B, C at 0, 1, 2, discarding B
    // leaves A at 0 and turns C's 2 into 1.
    for (int i = 0; i < _stageIndex.Size(); i++) {
        if (_stageIndex.ValueAtIndex(i) > position) {
            _stageIndex.ValueAtIndex(i)--;
        }
    }
    held->Discard();
}

void W2DServer::DiscardAllStages() {
    for (const Ptr<W2DStage>& stage : _stages) {
        stage->Discard();
    }
    _stages.Clear();
    _stageIndex.Clear();
}

void W2DServer::OnFrame() {
    // Taken before the loop, so a stage created by an update is first updated in the next frame.
    const int count = _stages.Size();
    for (int i = 0; i < count; i++) {
        _stages[i]->OnFrame();
    }
    if (_currentStage.IsValid()) {
        _currentStage->Render();
    }
    _frameCount++;
}

void W2DServer::RegisterEntity(const Ptr<W2DEntity>& entity) {
    _entities.Append(entity);
}

void W2DServer::UnregisterEntity(const Ptr<W2DEntity>& entity) {
    const int index = _entities.FindIndex(entity);
    if (index < 0) {
        return;
    }
    // The last entry fills the gap, so nothing shifts but the order changes: removing A from A, B,
    // C leaves C, B.
    _entities[index] = _entities.Back();
    _entities.EraseIndex(_entities.Size() - 1);
}

Ptr<W2DStage> W2DServer::FindStage(const Util::String& name) const {
    const int entry = _stageIndex.FindIndex(name);
    return entry < 0 ? Ptr<W2DStage>() : _stages[_stageIndex.ValueAtIndex(entry)];
}

} // namespace W2D
