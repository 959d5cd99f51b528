#pragma once

#include "views/ViewContainer.h"

class BaseMenuView;

// The main menu, the screen of the level "menu_final": it loads its layout
// and hosts the menu panel (BaseMenuView) on the layout's windows "menu" and
// "exit", to which it forwards messages, loads and resets.
class BaseMainMenuView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseMainMenuView);

public:
    BaseMainMenuView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // The layout, then the menu panel on its two windows (both must exist).
    void OnActivate() override;
    void OnReset() override;
    // The own windows, then every child view.
    void Show() override;
    void Hide() override;

    const Ptr<BaseMenuView>& GetMenuView() const { return _menuView; }

protected:
    ~BaseMainMenuView() override;

private:
    Ptr<BaseMenuView> _menuView;
};

CORVANE_REGISTER_CLASS(BaseMainMenuView);
