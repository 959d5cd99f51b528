#pragma once

#include "views/ViewManager.h"

// The play screen's quest inventory panel: the slots of the items the player
// carries for later use.
// TODO: its slots, paging, tooltips, item pick-up and hint come with the
// quest panel's own issue; until then it shows and hides its window and
// tells the play screen whether it is shown.
class BaseInventoryView : public ViewManager {
    CORVANE_DECLARE_CLASS(BaseInventoryView);

public:
    BaseInventoryView();

    void Show() override;
    // Also clears keep-open.
    void Hide() override;

    // While set the panel does not close itself after a while.
    void SetKeepOpen(bool keepOpen) { _keepOpen = keepOpen; }
    bool IsKeepOpen() const { return _keepOpen; }

protected:
    ~BaseInventoryView() override;

private:
    bool _keepOpen = false;
};

CORVANE_REGISTER_CLASS(BaseInventoryView);
