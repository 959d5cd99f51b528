/*
 * Registers the manager class and ties its singleton to construction and destruction.
 */
#include "managers/StatisticsManager.h"

CORVANE_IMPLEMENT_CLASS(StatisticsManager, "STMN", Game::Manager);

StatisticsManager::StatisticsManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

StatisticsManager::~StatisticsManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
