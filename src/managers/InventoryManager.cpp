/*
 * Sets up the singleton at construction and clears it at destruction; behaviour is inherited.
 */
#include "managers/InventoryManager.h"

CORVANE_IMPLEMENT_CLASS(InventoryManager, "INMA", PartsInventoryManager);

InventoryManager::InventoryManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InventoryManager::~InventoryManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
