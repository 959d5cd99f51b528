/*
 * Keeps an ordered list of managers and repeats each load, start, save and frame call on them.
 * Activation is not forwarded: a manager is activated when it is attached and deactivated when it
 * is removed or the unit shuts down.
 */
#include "game/FeatureUnit.h"

CORVANE_IMPLEMENT_CLASS(FeatureUnit, "GAFE", Core::RefCounted);

FeatureUnit::FeatureUnit() = default;

FeatureUnit::~FeatureUnit() = default;

void FeatureUnit::OnActivate() {
    _isActive = true;
}

void FeatureUnit::OnDeactivate() {
    // The local pointer keeps the manager alive until its iteration ends, even if the list held
    // the last reference.
    while (!_managers.IsEmpty()) {
        Ptr<Game::Manager> manager = _managers.Front();
        manager->OnDeactivate();
        _managers.EraseIndex(0);
    }
    _args.Clear();
    _isActive = false;
}

void FeatureUnit::OnLoad() {
    ForEachManager<&Game::Manager::OnLoad>();
}

void FeatureUnit::OnStart() {
    ForEachManager<&Game::Manager::OnStart>();
}

void FeatureUnit::OnSave() {
    ForEachManager<&Game::Manager::OnSave>();
}

void FeatureUnit::OnBeginFrame() {
    ForEachManager<&Game::Manager::OnBeginFrame>();
}

void FeatureUnit::OnFrame() {
    ForEachManager<&Game::Manager::OnFrame>();
}

void FeatureUnit::OnEndFrame() {
    ForEachManager<&Game::Manager::OnEndFrame>();
}

void FeatureUnit::OnRenderDebug() {
    ForEachManager<&Game::Manager::OnRenderDebug>();
}

void FeatureUnit::AttachManager(const Ptr<Game::Manager>& manager) {
    // Activated first, so no forwarded call reaches a manager before its OnActivate.
    manager->OnActivate();
    _managers.Append(manager);
}

void FeatureUnit::RemoveManager(const Ptr<Game::Manager>& manager) {
    const int index = _managers.FindIndex(manager);
    if (index < 0) {
        return;
    }
    manager->OnDeactivate();
    _managers.EraseIndex(index);
}
