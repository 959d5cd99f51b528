#include "game/W2DGameFeatureUnit.h"

#include "game/FactoryManager.h"

CORVANE_IMPLEMENT_CLASS(W2DGameFeatureUnit, "FWGX", FeatureUnit);

W2DGameFeatureUnit::W2DGameFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DGameFeatureUnit::~W2DGameFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DGameFeatureUnit::OnActivate() {
    // The base game unit makes the factory manager; a game without it (tests
    // of the units alone) has no blueprints, so no managers.
    FactoryManager* factory = FactoryManager::Instance();
    const Util::Array<Ptr<Game::Manager>> managers =
        factory != nullptr ? factory->CreateManagers("W2DGameFeatureUnit") : Util::Array<Ptr<Game::Manager>>();
    for (const Ptr<Game::Manager>& manager : managers) {
        AttachManager(manager);
    }
    FeatureUnit::OnActivate();
}

void W2DGameFeatureUnit::OnDeactivate() {
    FeatureUnit::OnDeactivate();
}

void W2DGameFeatureUnit::ResetManagers() {
    // Copied: a manager's reset may not change the list it is called from.
    const Util::Array<Ptr<Game::Manager>> managers = GetManagers();
    for (const Ptr<Game::Manager>& manager : managers) {
        manager->OnReset();
    }
}
