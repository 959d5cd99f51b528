#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "foundation/util/CommandLineArgs.h"
#include "foundation/util/String.h"

namespace Game {
class Entity;
}

class ActionReader;

namespace Actions {

// The base of every script action. An action is a message, so it can be sent
// unchanged to an entity's dispatcher. Holders call Update once per frame
// while the action is current; it answers true while it needs more frames.
// The defaults make an instant message to the target entity. Main thread only.
class Action : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Actions::Action);
    CORVANE_DECLARE_MSGID;

public:
    Action();

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void HandleMessage(const Ptr<Messaging::Message>& message) {}
    virtual bool Start() { return true; }
    virtual void Stop() {}
    // Applies the end effect at once, for a holder that cuts the action short.
    virtual void Finish() {}
    // Sends the action to its target entity's dispatcher; without a target it
    // does nothing.
    virtual void Execute();
    virtual bool Update();
    virtual bool Prepare(const Ptr<Core::RefCounted>& argument);
    virtual void Reset() {}
    // Called once right after creation from a statement. A class that reads
    // a bool declares the key (Script::ScriptStatement::DeclareBoolArg).
    virtual void ParseArgs(const Util::CommandLineArgs& args) {}
    virtual void Reserved() {}
    virtual double GetDuration() const { return _duration; }
    virtual Util::String GetClassName() const;
    virtual void SetEntity(const Ptr<Game::Entity>& entity);
    virtual void NotifyEntityLoad() {}
    // The text form: class name, target entity, duration.
    virtual void Write(const Ptr<ActionReader>& reader);
    virtual void Read(const Ptr<ActionReader>& reader);

    const Ptr<Game::Entity>& GetEntity() const { return _entity; }
    bool HasEntity() const { return _entity.IsValid(); }

protected:
    ~Action() override;

    // Hands the message to the thread's instance of the receiver class (a
    // manager); without one the message goes nowhere.
    template <class RECEIVER>
    static void SendToSingleton(const Ptr<Messaging::Message>& message) {
        if (RECEIVER::HasInstance()) {
            RECEIVER::Instance()->HandleMessage(message);
        }
    }

    Ptr<Game::Entity> _entity;
    double _duration = 0.0;
};

// The action a statement names ("Wait time=2.5" makes an Actions::Wait),
// given the statement's arguments. An unknown class, or one that is no
// action, is fatal. A statement without any token gives null.
Ptr<Action> CreateAction(const Util::String& statement);
// One action per non-blank statement between ";", in text order.
Util::Array<Ptr<Action>> CreateActionList(const Util::String& statements);

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::Action);
