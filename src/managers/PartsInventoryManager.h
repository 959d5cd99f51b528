#pragma once

#include "managers/InventoryManagerBase.h"

// The inventory of assembled items and their parts; the parts bookkeeping is
// built on this class.
class PartsInventoryManager : public InventoryManagerBase {
    CORVANE_DECLARE_CLASS(PartsInventoryManager);

public:
    PartsInventoryManager();

protected:
    ~PartsInventoryManager() override;
};

CORVANE_REGISTER_CLASS(PartsInventoryManager);
