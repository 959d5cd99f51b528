#pragma once

#include "views/BasePartsInventoryView.h"

// The secondary items panel of a "coveritems" mini-game.
// TODO: its screen and hint come with the secondary panel's own issue; until
// then it is the parts panel's shell.
class CorvaneSecondaryInventoryView : public BasePartsInventoryView {
    CORVANE_DECLARE_CLASS(CorvaneSecondaryInventoryView);

public:
    CorvaneSecondaryInventoryView();

    // The plain view's: no slide, and the play screen's parts-panel flag stays.
    void Show() override;
    void Hide() override;
    // The panel keeps no pictures and flies no parts: its tables stay empty.
    void OnLoad() override {}
    void OnReset() override {}
    void StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& /*message*/) override {}

protected:
    ~CorvaneSecondaryInventoryView() override;
};

CORVANE_REGISTER_CLASS(CorvaneSecondaryInventoryView);
