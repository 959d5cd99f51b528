#pragma once

#include "views/InterfaceManagerBase.h"

// The game's interface manager: it adds the game's own screens and picks the
// screen by the level's name.
class CorvaneInterfaceManager : public InterfaceManagerBase {
    CORVANE_DECLARE_CLASS(CorvaneInterfaceManager);

public:
    // A level whose name holds it gets the after-game screen, unless the
    // configuration's "content" / "aftergame_marker" names another.
    static constexpr const char* kDefaultAfterGameMarker = "Ziva_zeved_Edov_3";

    CorvaneInterfaceManager();

    // The loading, main menu, play, credits and after-game screens, then the
    // base's.
    void CreateViews() override;
    // "menu_final" the main menu, "credits" the credits (the play screen
    // hidden), a level holding the after-game marker the after-game screen,
    // any other the play screen; then that screen's OnLoad.
    void OnLoad() override;

    static Util::String GetAfterGameMarker();

protected:
    ~CorvaneInterfaceManager() override;
};

CORVANE_REGISTER_CLASS(CorvaneInterfaceManager);
