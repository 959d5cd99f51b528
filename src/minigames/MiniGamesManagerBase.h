#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "minigames/MiniGame.h"
#include "script/Condition.h"

// Owns every mini-game: reads them from "_Instance_MiniGame" once per stay in
// the game state, re-enters the running games of a level when it loads,
// drives them every frame, routes the player's input to the single game
// running on the level, announces wins and saves the games. A dispatcher: the
// script conditions on started and finished games and the inventory views
// attach their ports to it, and the click conditions (skip, hint, task, play)
// add themselves to its click-condition list.
class MiniGamesManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(MiniGamesManagerBase);
    CORVANE_DECLARE_SINGLETON(MiniGamesManagerBase)

public:
    MiniGamesManagerBase();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override;
    void OnSave() override;
    // Leaves and stops every game and drops them: the next load reads the
    // table again (a new player gets the games of their own world).
    void OnReset() override;

    // Appends the game; the table reading is built on this.
    void AddMiniGame(const Ptr<MiniGame>& game);
    const Util::Array<Ptr<MiniGame>>& GetMiniGames() const { return _games; }
    bool AreGamesLoaded() const { return _gamesLoaded; }
    // The first game of that name, or null.
    Ptr<MiniGame> GetMiniGameByName(const Util::String& name) const;
    bool IsMiniGameRunning(const Util::String& name) const;
    bool IsMiniGameCompleted(const Util::String& name) const;
    // The running games of the level, in table order.
    Util::Array<Ptr<MiniGame>> GetActiveMiniGames(const Util::String& level) const;
    // Every game of the level, whatever its state, in table order.
    Util::Array<Ptr<MiniGame>> GetMiniGamesOfLevel(const Util::String& level) const;
    // The completed games of the level, in table order.
    Util::Array<Ptr<MiniGame>> GetCompletedMiniGames(const Util::String& level) const;

    // The single active game's answer; false with none or several.
    bool IsHotSpotDropBlocked() const;
    bool IsItemReturnBlocked() const;

    // "Can't find minigame.\n" when no game has the name.
    void StartMiniGame(const Util::String& name);
    void FinishMiniGame(const Util::String& name);

    // Appended without a duplicate check.
    void AddClickCondition(const Ptr<Conditions::Condition>& condition);
    void RemoveClickCondition(const Ptr<Conditions::Condition>& condition);
    const Util::Array<Ptr<Conditions::Condition>>& GetClickConditions() const { return _clickConditions; }

protected:
    ~MiniGamesManagerBase() override;

private:
    void LoadMiniGames();
    void AttachToInventory();
    // The game object a row asks for: the class its name names when that is
    // a mini-game, else the type's class (null: none built in, a plain game
    // holds the state); null for a "pieces" row.
    static Ptr<MiniGame> CreateMiniGame(const Util::String& rowName, int32_t type, const Core::Rtti* typeClass);
    void AnnounceFinished(const Ptr<Messaging::Message>& message);
    // Opens the single active game's help text, then hands it the click.
    void HandleHelpClick(const Ptr<Messaging::Message>& message);
    void PassToClickConditions(const Ptr<Messaging::Message>& message);
    // The running game when it is the only one on the current level.
    Ptr<MiniGame> GetSingleActiveGame() const;
    static void PassToInterfaceManager(const Ptr<Messaging::Message>& message);

    Util::Array<Ptr<Conditions::Condition>> _clickConditions;
    bool _gamesLoaded = false;
    bool _levelEntered = true;
    bool _attachedToInventory = false;
    Util::Array<Ptr<MiniGame>> _games;
};

CORVANE_REGISTER_CLASS(MiniGamesManagerBase);
