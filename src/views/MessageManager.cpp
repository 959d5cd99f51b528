/*
 * Sets and clears the thread's singleton; the message handling is inherited.
 */
#include "views/MessageManager.h"

CORVANE_IMPLEMENT_CLASS(MessageManager, "MESM", MessageManagerBase);

MessageManager::MessageManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MessageManager::~MessageManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
