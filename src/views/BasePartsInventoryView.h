#pragma once

#include "views/ViewManager.h"

// The play screen's parts panel, the strip that shows the pieces of the
// current level group's composite items. It is also the base of the
// hidden-object list and the secondary items panels.
// TODO: its pictures, part flights, tooltip and hint come with the parts
// panel's own issue; until then it shows and hides its window and tells the
// play screen whether it is shown.
class BasePartsInventoryView : public ViewManager {
    CORVANE_DECLARE_CLASS(BasePartsInventoryView);

public:
    BasePartsInventoryView();

    void Show() override;
    // Also clears keep-open.
    void Hide() override;

    // While set the panel does not close itself after a while.
    void SetKeepOpen(bool keepOpen) { _keepOpen = keepOpen; }
    bool IsKeepOpen() const { return _keepOpen; }

protected:
    ~BasePartsInventoryView() override;

private:
    bool _keepOpen = false;
};

CORVANE_REGISTER_CLASS(BasePartsInventoryView);
