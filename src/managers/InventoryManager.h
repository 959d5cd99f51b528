#pragma once

#include "managers/PartsInventoryManager.h"

// The inventory manager the game creates by class name; the thread's
// singleton through which all other code reaches it.
class InventoryManager : public PartsInventoryManager {
    CORVANE_DECLARE_CLASS(InventoryManager);
    CORVANE_DECLARE_SINGLETON(InventoryManager)

public:
    InventoryManager();

protected:
    ~InventoryManager() override;
};

CORVANE_REGISTER_CLASS(InventoryManager);
