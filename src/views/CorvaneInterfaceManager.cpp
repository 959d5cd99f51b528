/*
 * Builds the game's screens and, when a level has loaded, picks the one to show from that level's
 * name. CreateViews registers each screen under a type number, and OnLoad uses the same number
 * first to switch the interface and then to run that screen's own load step. The after-game test
 * takes its marker from the configuration, with a built-in one to fall back on.
 */
#include "views/CorvaneInterfaceManager.h"

#include "game/BaseGameFeatureUnit.h"
#include "managers/ConfigManager.h"
#include "views/AfterGameView.h"
#include "views/BaseCreditsView.h"
#include "views/BaseMainMenuView.h"
#include "views/BasePlayScreenView.h"
#include "views/CorvaneLoadingView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneInterfaceManager, "CINM", InterfaceManagerBase);

CorvaneInterfaceManager::CorvaneInterfaceManager() = default;

CorvaneInterfaceManager::~CorvaneInterfaceManager() = default;

void CorvaneInterfaceManager::CreateViews() {
    Ptr<CorvaneLoadingView> loading = CorvaneLoadingView::Create();
    loading->SetLayoutFile("levelswitch.xml");
    AddView(Loading, loading.Cast<ViewContainer>());

    Ptr<BaseMainMenuView> mainMenu = BaseMainMenuView::Create();
    Ptr<BasePlayScreenView> playScreen = BasePlayScreenView::Create();
    Ptr<BaseCreditsView> credits = BaseCreditsView::Create();
    credits->SetLayoutFile("credits.xml");
    AddView(Credits, credits.Cast<ViewContainer>());
    mainMenu->SetLayoutFile("mainmenu.xml");
    playScreen->SetLayoutFile("playscreen.xml");
    AddView(MainMenu, mainMenu.Cast<ViewContainer>());
    AddView(PlayScreen, playScreen.Cast<ViewContainer>());

    Ptr<AfterGameView> afterGame = AfterGameView::Create();
    afterGame->SetLayoutFile("aftergameview.xml");
    AddView(AfterGame, afterGame.Cast<ViewContainer>());

    InterfaceManagerBase::CreateViews();
}

void CorvaneInterfaceManager::OnLoad() {
    // Without views there is no screen to switch to, so the load is ignored.
    if (!HasViews()) {
        return;
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    int32_t type = PlayScreen;
    // The menu and credits names must match whole, while the marker may stand anywhere in the
    // name. With the default marker, "Ziva_zeved_Edov_3b" is found at index 0 and gets the
    // after-game screen; "menu_final_2" matches nothing and keeps the play screen.
    if (level == "menu_final") {
        type = MainMenu;
    } else if (level == "credits") {
        HideInterface(PlayScreen);
        type = Credits;
    } else if (level.FindStringIndex(GetAfterGameMarker(), 0) >= 0) {
        type = AfterGame;
    }
    SetInterface(type);
    LoadView(type);
}

Util::String CorvaneInterfaceManager::GetAfterGameMarker() {
    const ConfigManager* config = ConfigManager::Instance();
    if (config != nullptr && config->HasAttr("content", "aftergame_marker")) {
        const Util::String marker = config->GetString("content", "aftergame_marker");
        // An empty marker would make every level the after-game level.
        if (!marker.IsEmpty()) {
            return marker;
        }
    }
    return Util::String(kDefaultAfterGameMarker);
}
