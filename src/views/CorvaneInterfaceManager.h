#pragma once

#include "views/InterfaceManagerBase.h"

// The game's interface manager: it adds the game's own screens.
class CorvaneInterfaceManager : public InterfaceManagerBase {
    CORVANE_DECLARE_CLASS(CorvaneInterfaceManager);

public:
    CorvaneInterfaceManager();

    // The loading view ("levelswitch.xml") under type 4.
    // TODO: the main menu, play screen, credits and after-game screens join
    // here with their issues.
    void CreateViews() override;

protected:
    ~CorvaneInterfaceManager() override;
};

CORVANE_REGISTER_CLASS(CorvaneInterfaceManager);
