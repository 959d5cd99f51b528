#pragma once

#include "views/BasePartsInventoryView.h"

// The hidden-object list panel: the names of the items a "hiddenbyname"
// mini-game asks for.
// TODO: the list, its strike-outs and item flights come with the list
// panel's own issue; until then it is the parts panel's shell.
class CorvaneHiddenByNameInventoryView : public BasePartsInventoryView {
    CORVANE_DECLARE_CLASS(CorvaneHiddenByNameInventoryView);

public:
    CorvaneHiddenByNameInventoryView();

    // The plain view's: the list replaces the parts panel's slide, and the
    // play screen's parts-panel flag stays.
    void Show() override;
    void Hide() override;

protected:
    ~CorvaneHiddenByNameInventoryView() override;
};

CORVANE_REGISTER_CLASS(CorvaneHiddenByNameInventoryView);
