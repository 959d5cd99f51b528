/*
 * Walks one array of feature units by index for start, frame, load and save, so attach order is
 * call order in each pass. A unit is activated before it joins the array and deactivated before it
 * leaves. Start calls OnStart on the units attached by then, and attaching one later does not call
 * it.
 */
#include "game/GameServer.h"

#include "foundation/core/Debug.h"

namespace Game {

CORVANE_IMPLEMENT_CLASS(Game::GameServer, "GMSV", Core::RefCounted);

GameServer::GameServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

GameServer::~GameServer() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool GameServer::Open() {
    _isOpen = true;
    return true;
}

void GameServer::Close() {
    while (!_units.IsEmpty()) {
        // The local Ptr holds a reference of its own, so the unit outlives the erasing of its
        // slot.
        Ptr<FeatureUnit> unit = _units.Front();
        unit->OnDeactivate();
        _units.EraseIndex(0);
    }
    _isOpen = false;
}

bool GameServer::Start() {
    const int count = _units.Size();
    for (int i = 0; i < count; i++) {
        _units[i]->OnStart();
    }
    _isStarted = true;
    return true;
}

void GameServer::Stop() {
    _isStarted = false;
}

void GameServer::OnFrame() {
    const int count = _units.Size();
    for (int i = 0; i < count; i++) {
        _units[i]->OnBeginFrame();
    }
    for (int i = 0; i < count; i++) {
        _units[i]->OnFrame();
    }
    for (int i = 0; i < count; i++) {
        _units[i]->OnEndFrame();
    }
}

void GameServer::OnLoad() {
    const int count = _units.Size();
    for (int i = 0; i < count; i++) {
        _units[i]->OnLoad();
    }
}

void GameServer::OnSave() {
    const int count = _units.Size();
    for (int i = 0; i < count; i++) {
        _units[i]->OnSave();
    }
}

void GameServer::AttachGameFeature(const Ptr<FeatureUnit>& unit) {
    // While OnActivate runs the unit is not in the array yet, so IsFeatureAttached does not count
    // it.
    unit->OnActivate();
    _units.Append(unit);
}

void GameServer::RemoveGameFeature(const Ptr<FeatureUnit>& unit) {
    const int index = _units.FindIndex(unit);
    CORVANE_ASSERT(index >= 0);
    unit->OnDeactivate();
    _units.EraseIndex(index);
}

bool GameServer::IsFeatureAttached(const Util::String& className) const {
    for (const Ptr<FeatureUnit>& unit : _units) {
        if (unit->GetClassName() == className) {
            return true;
        }
    }
    return false;
}

} // namespace Game
