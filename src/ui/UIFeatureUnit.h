#pragma once

#include "foundation/core/Singleton.h"
#include "game/FeatureUnit.h"

class UIManager;
class UIRenderer;

// The feature unit of the UI library: it owns the UI manager and the UI
// renderer proxy, opens the manager while the unit is active and drives the
// UI frame (update, render, one flush).
class UIFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(UIFeatureUnit);
    CORVANE_DECLARE_SINGLETON(UIFeatureUnit)

public:
    // Creates the UI manager and the UI renderer.
    UIFeatureUnit();

    // Opens the UI manager; nothing after a deactivation.
    void OnActivate() override;
    // Closes the UI manager and releases both; final.
    void OnDeactivate() override;
    // Input and window updates, rendering, then one flush to the graphics side.
    void OnFrame() override;

protected:
    ~UIFeatureUnit() override;

private:
    Ptr<UIManager> _uiManager;
    Ptr<UIRenderer> _uiRenderer;
};

CORVANE_REGISTER_CLASS(UIFeatureUnit);
