#pragma once

#include <gtest/gtest.h>

#include "db/ValueTable.h"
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

// What an entity of the world starts with.
struct InteractionOptions {
    const char* name = "thing";
    bool enabled = true;
    const char* graphics = "items/thing";
    Math::matrix44 transform = Math::matrix44::translation(100.0f, 200.0f, 10.0f);
};

// Entities on rows of one table that carries every column the item and hot
// spot properties read, with the managers they call: sounds, inventory,
// mini-games, interface, configuration, entities, the game clock and input.
// Each entity has a port that lists the messages its dispatcher receives.
class InteractionWorld : public ::testing::Test {
protected:
    InteractionWorld() {
        _table->BeginAddColumns();
        for (const Attr::AttributeDefinition* column :
             {&Attr::Guid, &Attr::Name, &Attr::Level, &Attr::W2DGraphics, &Attr::Transform, &Attr::NormalSize,
              &Attr::W2DVisible, &Attr::W2DEnabled, &Attr::Link, &Attr::PositionStart, &Attr::Coward,
              &Attr::CowardDistance, &Attr::Draggable, &Attr::Container, &Attr::W2DInputSize,
              &Attr::W2DInputClickMask, &Attr::ItemsToBeFeeded, &Attr::ItemsAlreadyFeeded, &Attr::HotSpotFeeded,
              &Attr::UseParticle, &Attr::MessageOnClick, &Attr::MessageOnClickEasy, &Attr::MessageOnWrongPlaced,
              &Attr::HotSpotBehaviour, &Attr::DontUseOnClickMessage, &Attr::DontUseWrongPlacedMessage}) {
            _table->AddColumn(*column, false);
        }
        _table->EndAddColumns();
        _entityManager->OnActivate();
        _miniGames->OnActivate();
        _input->Open();
        _miniGame->SetName("search");
        _miniGames->AddMiniGame(_miniGame);
    }
    ~InteractionWorld() override {
        _entityManager->RemoveAllEntities();
        _entityManager->OnDeactivate();
        _miniGames->OnDeactivate();
        _input->Close();
    }

    using Options = InteractionOptions;
    // An entity on a new row with the property (none: a bare entity),
    // attached to the entity manager, which activates it. `setup` fills more
    // cells of the row before that.
    template <class SETUP>
    Ptr<Game::Entity> Make(const Ptr<Game::Property>& property, const Options& options, SETUP setup) {
        const int row = _table->AddRow();
        Util::Guid guid;
        guid.Generate();
        _table->SetGuid(Attr::Guid, row, guid);
        _table->SetString(Attr::Name, row, options.name);
        _table->SetString(Attr::W2DGraphics, row, options.graphics);
        _table->SetMatrix44(Attr::Transform, row, options.transform);
        _table->SetBool(Attr::W2DVisible, row, true);
        _table->SetBool(Attr::W2DEnabled, row, options.enabled);
        setup(*_table, row);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory("Item");
        entity->SetValueTable(_table);
        entity->SetRow(row);
        if (property.IsValid()) {
            entity->AttachProperty(property);
        }
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
            {&Actions::SetEnable::MessageId, &W2DGraphicsFeature::SetVisibilityMsg::MessageId,
             &W2DGraphicsFeature::SetPosition::MessageId, &W2DGraphicsFeature::SetColour::MessageId,
             &W2DGameFeature::HotSpotFeeded::MessageId, &W2DInputFeature::StopDrag::MessageId});
        port->onMessage = [this, name = std::string(options.name)](const Ptr<Messaging::Message>& message) {
            std::string text = name + " " + message->GetClassName().AsCharPtr();
            if (message->CheckId(Actions::SetEnable::MessageId)) {
                text += message.Cast<Actions::SetEnable>()->GetState() ? " on" : " off";
            } else if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
                text += message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible ? " on" : " off";
            }
            _sent.push_back(text);
        };
        entity->GetDispatcher()->AttachPort(port);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    Ptr<Game::Entity> Make(const Ptr<Game::Property>& property, const Options& options = Options()) {
        return Make(property, options, [](Db::ValueTable&, int) {});
    }

    void StartMiniGame() { _miniGame->Start(); }
    // One frame of the given length: the clock, the input, every entity's begin frame.
    void Step(double frameTimeSec = 1.0 / 60.0) {
        _clock->UpdateTime(frameTimeSec, ++_frameId);
        for (const Ptr<Game::Entity>& entity : _entityManager->GetEntities()) {
            entity->OnBeginFrame();
        }
        _input->BeginFrame();
    }
    static void Send(const Ptr<Game::Entity>& entity, const Ptr<Messaging::Message>& message) {
        entity->GetDispatcher()->HandleMessage(message);
    }
    static Ptr<W2DInputFeature::Clicked> ClickOn(const Ptr<Game::Entity>& entity) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = entity->GetGuid(Attr::Guid);
        return click;
    }
    std::vector<std::string> TakeSent() {
        std::vector<std::string> sent;
        sent.swap(_sent);
        return sent;
    }

    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    Ptr<EntityManager> _entityManager = EntityManager::Create();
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
