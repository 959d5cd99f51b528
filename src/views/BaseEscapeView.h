#pragma once

#include "views/DimmedBackground.h"
#include "views/ViewContainer.h"

// The in-game menu that Escape lays over a play level: "back", "options" and
// "quit" over a darkened picture of the level. While it is up the level's
// objects take no clicks and the play screen does not scroll at its edges.
class BaseEscapeView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseEscapeView);

public:
    static constexpr int kWindowOrder = 1960000;
    static constexpr int kBackgroundOrder = 1950000;
    static constexpr int kButtonOrder = 1961000;
    static constexpr int kButtonTextOrder = 1970000;
    static constexpr const char* kButtons[] = {"back", "options", "quit"};
    static constexpr const char* kClickSound = "click_button";
    static constexpr const char* kQuitLevel = "menu_final";

    BaseEscapeView();

    // A left press on a button closes the menu, acts, then clicks.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // The layout (each button and its "text" must be there), the background,
    // hidden.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override {}
    // A second Show changes nothing, so the saved scroll lock stays the one
    // found before the menu came up.
    void Show() override;
    void Hide() override;

    bool IsShown() const { return _shown; }
    const DimmedBackground& GetBackground() const { return _background; }

protected:
    ~BaseEscapeView() override;

private:
    DimmedBackground _background;
    bool _shown = false;
    bool _savedScrollLock = false;
};

CORVANE_REGISTER_CLASS(BaseEscapeView);
