#include "views/CorvaneHiddenByNameInventoryView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneHiddenByNameInventoryView, "CHNV", BasePartsInventoryView);

CorvaneHiddenByNameInventoryView::CorvaneHiddenByNameInventoryView() = default;

CorvaneHiddenByNameInventoryView::~CorvaneHiddenByNameInventoryView() = default;
