/*
 * Binds the singleton while the object lives; all behaviour comes from the base class.
 */
#include "views/InterfaceManager.h"

CORVANE_IMPLEMENT_CLASS(InterfaceManager, "IFMA", CorvaneInterfaceManager);

InterfaceManager::InterfaceManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InterfaceManager::~InterfaceManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
