#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "script/Condition.h"
#include "game/Manager.h"
#include "minigames/MiniGame.h"


// Owns every mini-game, starts and finishes them for the scripts and routes
// game messages to them. A dispatcher: the script conditions on started and
// finished games attach their forwarders to it, and the click conditions
// (skip, hint, task) add themselves to its click-condition list.
class MiniGamesManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(MiniGamesManagerBase);
    CORVANE_DECLARE_SINGLETON(MiniGamesManagerBase)

public:
    MiniGamesManagerBase();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnReset() override;

    // Appends the game; the table reading is built on this.
    void AddMiniGame(const Ptr<MiniGame>& game);
    const Util::Array<Ptr<MiniGame>>& GetMiniGames() const { return _games; }
    // The first game of that name, or null.
    Ptr<MiniGame> GetMiniGameByName(const Util::String& name) const;
    bool IsMiniGameRunning(const Util::String& name) const;
    bool IsMiniGameCompleted(const Util::String& name) const;
    // The running games of the level, in table order.
    Util::Array<Ptr<MiniGame>> GetActiveMiniGames(const Util::String& level) const;
    // Every game of the level, whatever its state, in table order.
    Util::Array<Ptr<MiniGame>> GetMiniGamesOfLevel(const Util::String& level) const;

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
    void PassToClickConditions(const Ptr<Messaging::Message>& message);
    // The running game when it is the only one on the current level.
    Ptr<MiniGame> GetSingleActiveGame() const;
    // Hands the message to the interface manager among the game's managers.
    static void PassToInterfaceManager(const Ptr<Messaging::Message>& message);

    Util::Array<Ptr<Conditions::Condition>> _clickConditions;
    Util::Array<Ptr<MiniGame>> _games;
};

CORVANE_REGISTER_CLASS(MiniGamesManagerBase);
