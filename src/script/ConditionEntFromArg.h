#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "script/Condition.h"
#include "script/MessageForwarder.h"

namespace Messaging {
class Dispatcher;
}

namespace Conditions {

// The base of the conditions bound to an entity named by the "entity"
// argument, and of the event conditions: while active, a forwarder brings the
// condition the messages its subclass declares. By default the forwarder goes
// in front on the entity's dispatcher and on the UI manager's event
// dispatcher (clicks on inventory slots come that way). Event conditions keep
// the event in a latch that one evaluation reads and clears.
class ConditionEntFromArg : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::ConditionEntFromArg);
    CORVANE_DECLARE_MSGID;

public:
    ConditionEntFromArg();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void Activate() override;
    // Detaches the forwarder from everywhere Activate put it and releases it.
    void Deactivate() override;
    // Declares the forwarder's messages, once, right after it is made.
    virtual void SetupForwarder() {}

    bool IsEntityGiven() const { return _entityGiven; }
    const Ptr<W2DGame::MessageForwarder>& GetForwarder() const { return _forwarder; }
    bool IsLatched() const { return _latch; }

protected:
    ~ConditionEntFromArg() override;

    // Reads "entity" when present: the entity becomes the condition's (null
    // when none has the Guid; fatal with failOnError). Returns the Guid.
    Util::Guid ParseEntity(const Util::CommandLineArgs& args, bool failOnError);
    // Where the forwarder goes while active.
    virtual void AttachForwarder();
    void AttachTo(const Ptr<Messaging::Dispatcher>& dispatcher);
    // The latch, cleared.
    bool TakeLatch();

    bool _entityGiven = false;
    bool _latch = false;
    Ptr<W2DGame::MessageForwarder> _forwarder;

private:
    Util::Array<Ptr<Messaging::Dispatcher>> _attachedTo;
};

// A "|"-separated list of Guid texts; empty pieces are skipped.
Util::Array<Util::Guid> ParseGuidList(const Util::String& text);

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionEntFromArg);
