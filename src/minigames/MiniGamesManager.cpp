/*
 * Implements the concrete manager class and binds its singleton on construction and destruction.
 */
#include "minigames/MiniGamesManager.h"

CORVANE_IMPLEMENT_CLASS(MiniGamesManager, "MGNR", MiniGamesManagerBase);

MiniGamesManager::MiniGamesManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MiniGamesManager::~MiniGamesManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
