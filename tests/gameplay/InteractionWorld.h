#pragma once

#include "game/GameWorld.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGame.h"
#include "script/SetEnable.h"
#include "w2d/W2DGraphicsMessages.h"
#include "minigames/MiniGamesManager.h"
#include "support/RecordingPort.h"
#include "views/InterfaceManager.h"

#include <string>
#include <vector>

namespace GameplayTest {

// A sound manager that lists the effects it is asked to play instead of
// queueing them for the audio thread.
class RecordingSoundManager : public SoundManager {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::StartEffect::MessageId)) {
            effects.push_back(message.Cast<W2DGameFeature::StartEffect>()->sound.AsCharPtr());
        }
    }
    std::vector<std::string> effects;
};

// A running mini-game of the current level that lists what reaches it and
// may refuse an item's switch or block drops and returns.
class RecordingMiniGame : public MiniGame {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        received.push_back(message->GetClassName().AsCharPtr());
        if (message->CheckId(W2DGameFeature::UseItemInMinigame::MessageId) && refuseItems) {
            message.Cast<W2DGameFeature::UseItemInMinigame>()->used = false;
        }
    }
    bool IsHotSpotDropBlocked() const override { return blockDrops; }
    bool IsItemReturnBlocked() const override { return blockReturns; }

    std::vector<std::string> received;
    bool refuseItems = false;
    bool blockDrops = false;
    bool blockReturns = false;
};

// Declares every column the item, hot-spot and button properties read that
// they do not declare themselves.
class InteractionColumns : public Game::Property {
    CORVANE_DECLARE_CLASS(GameplayTest::InteractionColumns);

public:
    void SetupDefaultAttributes() override;
};

// The game test world ("Item" rows key, lamp, book, hidden and the "HotSpot"
// row lamp on "hall") with the properties under test on items and hot spots,
// and the managers they call: sounds, inventory, mini-games (one recording
// game of the current level), interface, configuration, the game clock and
// input. Each entity made has a port that lists what its dispatcher receives.
class InteractionWorld : public GameTest::GameWorld {
protected:
    // Class names of the properties items and hot spots carry, between ";"
    // ("": none).
    InteractionWorld(const char* itemProperty, const char* hotSpotProperty);
    ~InteractionWorld() override;

    // The entity of the named row with the cells `setup` writes, attached
    // (and so activated). "Item" rows carry the item property, "HotSpot" rows
    // the hot-spot property.
    template <class SETUP>
    Ptr<Game::Entity> Attach(const char* category, const char* name, SETUP setup) {
        Ptr<Game::Entity> entity = Make(category, name);
        entity->SetBool(Attr::W2DVisible, true);
        entity->SetBool(Attr::W2DEnabled, true);
        entity->SetString(Attr::W2DGraphics, "items/thing");
        entity->SetMatrix44(Attr::Transform, Math::matrix44::translation(100.0f, 200.0f, 10.0f));
        setup(*entity);
        WatchEntity(entity, name);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    Ptr<Game::Entity> Attach(const char* category, const char* name) {
        return Attach(category, name, [](Game::Entity&) {});
    }
    // Lists what reaches the entity's dispatcher, named by `name`.
    void WatchEntity(const Ptr<Game::Entity>& entity, const std::string& name);

    void StartMiniGame() { _miniGame->Start(); }
    // One frame of the given length: the clock, every entity's begin frame, then the input.
    void Step(double frameTimeSec = 1.0 / 60.0);
    static void Send(const Ptr<Game::Entity>& entity, const Ptr<Messaging::Message>& message) {
        entity->GetDispatcher()->HandleMessage(message);
    }
    static Ptr<W2DInputFeature::Clicked> ClickOn(const Ptr<Game::Entity>& entity);
    std::vector<std::string> TakeSent();

    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<ConfigManager> _config = ConfigManager::Create();
    Ptr<RecordingSoundManager> _sounds = new RecordingSoundManager();
    Ptr<InventoryManagerBase> _inventory = InventoryManagerBase::Create();
    Ptr<MiniGamesManager> _miniGames = MiniGamesManager::Create();
    Ptr<RecordingMiniGame> _miniGame = new RecordingMiniGame();
    Ptr<InterfaceManager> _interface = InterfaceManager::Create();
    std::vector<std::string> _sent;
};

} // namespace GameplayTest
CORVANE_REGISTER_CLASS(GameplayTest::InteractionColumns);
