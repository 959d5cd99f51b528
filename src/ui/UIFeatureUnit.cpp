/*
 * Ties the life of the UI to a feature unit: construction makes the manager and the renderer,
 * activation opens the manager, and deactivation closes it before both are released.
 */
#include "ui/UIFeatureUnit.h"

#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

CORVANE_IMPLEMENT_CLASS(UIFeatureUnit, "UIFU", FeatureUnit);

UIFeatureUnit::UIFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
    _uiManager = UIManager::Create();
    _uiRenderer = UIRenderer::Create();
}

UIFeatureUnit::~UIFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void UIFeatureUnit::OnActivate() {
    FeatureUnit::OnActivate();
    // Deactivation is final: it let go of the manager.
    if (_uiManager) {
        _uiManager->Open();
    }
}

void UIFeatureUnit::OnDeactivate() {
    if (_uiManager.IsValid()) {
        _uiManager->Close();
    }
    _uiManager = nullptr;
    _uiRenderer = nullptr;
    FeatureUnit::OnDeactivate();
}

void UIFeatureUnit::OnFrame() {
    if (_uiManager) {
        // Input and window changes come first, so that Render submits this frame's state and the
        // flush below sends it.
        _uiManager->Update();
        _uiManager->Render();
    }
    if (_uiRenderer) {
        _uiRenderer->Flush();
    }
    FeatureUnit::OnFrame();
}
