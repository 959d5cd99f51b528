#include "gameplay/W2DInputFeatureUnit.h"

#include "gameplay/W2DInputManager.h"

CORVANE_IMPLEMENT_CLASS(W2DInputFeatureUnit, "WIFU", FeatureUnit);

W2DInputFeatureUnit::W2DInputFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DInputFeatureUnit::~W2DInputFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DInputFeatureUnit::OnActivate() {
    _inputManager = W2DInputManager::Create();
    AttachManager(_inputManager.Cast<Game::Manager>());
    FeatureUnit::OnActivate();
}

void W2DInputFeatureUnit::OnDeactivate() {
    FeatureUnit::OnDeactivate();
    _inputManager = nullptr;
}
