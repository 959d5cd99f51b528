#pragma once

#include "views/CorvaneInterfaceManager.h"

// The interface manager the game creates by class name; the thread's
// singleton through which all other code reaches it.
class InterfaceManager : public CorvaneInterfaceManager {
    CORVANE_DECLARE_CLASS(InterfaceManager);
    CORVANE_DECLARE_SINGLETON(InterfaceManager)

public:
    InterfaceManager();

protected:
    ~InterfaceManager() override;
};

CORVANE_REGISTER_CLASS(InterfaceManager);
