#pragma once

#include "views/BasePartsInventoryView.h"

// The play screen's panel of the inventory kind "Secondary": its window as the
// layout draws it, and none of the parts panel's pictures. While it is shown
// the bar's panel and task buttons are gone, the edge lights are off and the
// scene does not scroll; a hint points the player to the first enabled hot
// spot of the level.
class CorvaneSecondaryInventoryView : public BasePartsInventoryView {
    CORVANE_DECLARE_CLASS(CorvaneSecondaryInventoryView);

public:
    // Draw order of the panel's window and of the play screen's own window
    // while the secondary screen is up; Hide leaves them.
    static constexpr int kSecondaryWindowOrder = 1000000;

    CorvaneSecondaryInventoryView();

    // The plain view's show and hide (no slide, the play screen's parts-panel
    // flag stays), with the bar, the lights and the scroll lock around them.
    void Show() override;
    void Hide() override;
    // The panel keeps no pictures and flies no parts: its tables stay empty.
    void OnLoad() override {}
    void OnReset() override {}
    void StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& /*message*/) override {}
    // The first enabled "HotSpot" of the level gets the hint; none while the
    // panel is hidden or a search list leads the level's running games.
    bool GiveHint(const Ptr<W2DGameFeature::Hint>& message) override;

    bool IsShown() const { return _shown; }
    // The hot spot the last hint of this panel went to; invalid before one.
    const Util::Guid& GetLastHintedSpot() const { return _lastHintedSpot; }

protected:
    ~CorvaneSecondaryInventoryView() override;

private:
    // "inventory", "parts" and "task" of the bar: all enabled, then all
    // visible (or the reverse), so none is ever clickable while hidden.
    static void SetBarButtons(bool on);

    bool _shown = false;
    Util::Guid _lastHintedSpot;
};

CORVANE_REGISTER_CLASS(CorvaneSecondaryInventoryView);
