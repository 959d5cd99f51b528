#pragma once

#include "game/GameWorld.h"
#include "game/GlobalAttrsManager.h"
#include "game/Property.h"
#include "managers/InventoryManagerBase.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManager.h"
#include "support/RecordingPort.h"

#include <string>
#include <vector>

namespace MiniGamesTest {

// Declares the columns the games read that no property of the test world declares.
class WorldColumns : public Game::Property {
    CORVANE_DECLARE_CLASS(MiniGamesTest::WorldColumns);

public:
    void SetupDefaultAttributes() override;
};

// A sound manager that lists the effects it is asked to play.
class RecordingSounds : public SoundManager {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    std::vector<std::string> effects;
};

// The game test world with hidden-object items and a mini-game table:
// "Item" rows key, lamp, book, hidden on "hall" and pen on "study" (visible
// and enabled unless a test changes them); "HOItem" rows candle (41), clock
// (42), book (43) on "hall" and vase (44) on "study"; the hot spot lamp. The
// current level is "hall". Each attached entity lists what its dispatcher
// receives as "<name> <message> [on|off]".
class MiniGameWorld : public GameTest::GameWorld {
protected:
    MiniGameWorld();
    ~MiniGameWorld() override;

    // The entity of the named row with the cells `setup` writes, attached.
    template <class SETUP>
    Ptr<Game::Entity> Attach(const char* category, const char* name, SETUP setup) {
        Ptr<Game::Entity> entity = Make(category, name);
        entity->SetBool(Attr::W2DVisible, true);
        entity->SetBool(Attr::W2DEnabled, true);
        setup(*entity);
        Watch(entity, name);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    Ptr<Game::Entity> Attach(const char* category, const char* name) {
        return Attach(category, name, [](Game::Entity&) {});
    }
    void Watch(const Ptr<Game::Entity>& entity, const std::string& name);
    std::vector<std::string> TakeSent();
    void SetLevel(const char* level) { _globals->SetString(Attr::CurrentLevel, level); }
    // Runs the SQL on the game database through a connection of its own.
    void Exec(const std::string& sql);
    // Rows of a query on the game database, each "a|b|c".
    std::vector<std::string> Stored(const std::string& sql);
    // Adds a mini-game row.
    void AddGameRow(int guid, const std::string& name, const std::string& type, const std::string& status,
                    const std::string& level, const std::string& items, const std::string& itemsState = "");

    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<RecordingSounds> _sounds{new RecordingSounds()};
    Ptr<InventoryManagerBase> _inventory = InventoryManagerBase::Create();
    Ptr<MiniGamesManager> _miniGames = MiniGamesManager::Create();
    Ptr<TestSupport::RecordingPort> _announced{new TestSupport::RecordingPort(
        {&W2DGameFeature::MiniGameFinished::MessageId, &W2DGameFeature::MiniGameStarted::MessageId})};
    std::vector<std::string> _sent;
};

} // namespace MiniGamesTest

CORVANE_REGISTER_CLASS(MiniGamesTest::WorldColumns);
