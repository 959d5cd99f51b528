/*
 * Ties the 2D input manager and the UI's two message factories to the unit's active time.
 * Activation sets up both before the base class runs; deactivation lets the base class finish
 * first, then clears them.
 */
#include "gameplay/W2DInputFeatureUnit.h"

#include "gameplay/W2DInputManager.h"
#include "gameplay/W2DInputMessages.h"
#include "ui/UISeams.h"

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
    // An inventory item clicked or let go in the UI speaks the world's input
    // messages.
    UI::GameSeams& seams = UI::Seams();
    // Captures nothing, so the function doesn't depend on the unit staying alive.
    seams.createClicked = [](const Util::Guid& guid, bool fromInventory) {
        Ptr<W2DInputFeature::Clicked> clicked = W2DInputFeature::Clicked::Create();
        clicked->guid = guid;
        clicked->fromInventory = fromInventory;
        return clicked.Cast<Messaging::Message>();
    };
    seams.createStopDrag = [](const Util::Guid& guid) {
        Ptr<W2DInputFeature::StopDrag> stop = W2DInputFeature::StopDrag::Create();
        stop->guid = guid;
        return stop.Cast<Messaging::Message>();
    };
    FeatureUnit::OnActivate();
}

void W2DInputFeatureUnit::OnDeactivate() {
    FeatureUnit::OnDeactivate();
    // Emptied so that the UI stops making world messages once the unit is inactive.
    UI::Seams().createClicked = nullptr;
    UI::Seams().createStopDrag = nullptr;
    _inputManager = nullptr;
}
