#include "managers/PartsInventoryManager.h"

CORVANE_IMPLEMENT_CLASS(PartsInventoryManager, "WIMA", InventoryManagerBase);

PartsInventoryManager::PartsInventoryManager() = default;

PartsInventoryManager::~PartsInventoryManager() = default;
