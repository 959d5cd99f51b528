/*
 * Implements the message and the properties that game tests use to see which hooks an entity calls
 * and in what order. A recording property lists its callback types in its constructor, registers
 * them with its entity in SetupCallbacks, and then logs the hooks as they arrive. Most overrides
 * here also pass the call on to the base class, so the property still behaves as a normal one.
 */
#include "game/GameTestClasses.h"

#include "game/CategoryManager.h"
#include "game/GameAttributes.h"

namespace GameTest {

CORVANE_IMPLEMENT_MSGID(GameTest::PokeMessage)
CORVANE_IMPLEMENT_CLASS(GameTest::RecordingProperty, "GTRP", Game::Property);
CORVANE_IMPLEMENT_CLASS(GameTest::RenderProperty, "GTRE", GameTest::RecordingProperty);
CORVANE_IMPLEMENT_CLASS(GameTest::QuietProperty, "GTQP", Game::Property);
CORVANE_IMPLEMENT_CLASS(GameTest::MisregisteredProperty, "GTMP", Game::Property);
CORVANE_IMPLEMENT_CLASS(GameTest::RecordingManager, "GTRM", Game::Manager);

// One vector for the whole process, built on first use, so entries outlive a test; the GameWorld
// constructor empties it.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

RecordingProperty::RecordingProperty()
    : name("rec"),
      _callbacks({Game::Entity::BeginFrame, Game::Entity::MoveBefore, Game::Entity::MoveAfter, Game::Entity::Render,
                  Game::Entity::GainActivity}) {}

void RecordingProperty::Note(const char* hook) const {
    HookLog().push_back(name + "." + hook);
}

void RecordingProperty::SetupAcceptedMessages() {
    Note("messages");
    // Twice on purpose: the id must stay once.
    RegisterMessage(PokeMessage::MessageId);
    RegisterMessage(PokeMessage::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void RecordingProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(PokeMessage::MessageId)) {
        Note("poke");
        return;
    }
    Game::Property::HandleMessage(message);
}

void RecordingProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    // Goes through the singleton, so a CategoryManager must exist by the time default attributes
    // are set up.
    CategoryManager::Instance()->AddAttr(Attr::Placeholder);
}

void RecordingProperty::SetupCallbacks() {
    Note("callbacks");
    for (Game::Entity::CallbackType type : _callbacks) {
        GetEntity()->RegisterPropertyCallback(this, type);
    }
}

void RecordingProperty::OnActivate() {
    Note("activate");
    Game::Property::OnActivate();
}

void RecordingProperty::OnDeactivate() {
    Note("deactivate");
    Game::Property::OnDeactivate();
}

void RecordingProperty::OnRender() {
    Note("render");
    if (onRender != nullptr) {
        // Cleared before the call, so a render triggered from inside the action does not run it
        // again.
        auto action = onRender;
        onRender = nullptr;
        action(this);
    }
}

RenderProperty::RenderProperty() {
    name = "render";
    // Replaces the five types set by the base constructor, so the inherited SetupCallbacks
    // registers Render alone.
    _callbacks = {Game::Entity::Render};
}

void MisregisteredProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

} // namespace GameTest
