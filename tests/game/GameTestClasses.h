#pragma once

#include "foundation/messaging/Message.h"
#include "game/Entity.h"
#include "game/Manager.h"
#include "game/Property.h"

#include <initializer_list>
#include <string>
#include <vector>

// Small registered classes the game tests build by name, as blueprints do.
// Every hook they see goes to one shared log as "<name>.<hook>".
namespace GameTest {

std::vector<std::string>& HookLog();

class PokeMessage : public Messaging::Message {
    CORVANE_DECLARE_MSGID
};

// Registers for the callbacks its class lists and logs every hook. Its name
// is the class's short name unless a test sets one.
class RecordingProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameTest::RecordingProperty);

public:
    RecordingProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override { Note("load"); }
    void OnStart() override { Note("start"); }
    void OnSave() override { Note("save"); }
    void OnBeginFrame() override { Note("begin"); }
    void OnMoveBefore() override { Note("before"); }
    void OnMoveAfter() override { Note("after"); }
    void OnRender() override;
    void OnRenderDebug() override { Note("debug"); }
    void OnGainActivity() override { Note("gain"); }

    std::string name;
    // Run once from the next OnRender.
    void (*onRender)(RecordingProperty* self) = nullptr;

protected:
    ~RecordingProperty() override = default;
    void Note(const char* hook) const;

    std::vector<Game::Entity::CallbackType> _callbacks;
};

// Registers for Render only.
class RenderProperty : public RecordingProperty {
    CORVANE_DECLARE_CLASS(GameTest::RenderProperty);

public:
    RenderProperty();

protected:
    ~RenderProperty() override = default;
};

// Registers for nothing and accepts no message.
class QuietProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameTest::QuietProperty);

public:
    QuietProperty() = default;

protected:
    ~QuietProperty() override = default;
};

// Registers for Render without implementing it.
class MisregisteredProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameTest::MisregisteredProperty);

public:
    MisregisteredProperty() = default;
    void SetupCallbacks() override;

protected:
    ~MisregisteredProperty() override = default;
};

class RecordingManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(GameTest::RecordingManager);

public:
    RecordingManager() = default;

protected:
    ~RecordingManager() override = default;
};

} // namespace GameTest

CORVANE_REGISTER_CLASS(GameTest::RecordingProperty);
CORVANE_REGISTER_CLASS(GameTest::RenderProperty);
CORVANE_REGISTER_CLASS(GameTest::QuietProperty);
CORVANE_REGISTER_CLASS(GameTest::MisregisteredProperty);
CORVANE_REGISTER_CLASS(GameTest::RecordingManager);
