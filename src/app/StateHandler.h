#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

namespace App {

// One named state of the application. The application calls the hooks as
// its state machine enters, runs and leaves the state; every hook does
// nothing in the base.
class StateHandler : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(App::StateHandler);

public:
    StateHandler();

    virtual void OnAttachToApplication() {}
    virtual void OnRemoveFromApplication() {}
    virtual void OnStateEnter(const Util::String& previousState) {}
    virtual void OnStateLeave(const Util::String& nextState) {}
    // The state wanted next; empty or the handler's own name means "stay".
    virtual Util::String OnFrame();

    // The key under which the application keeps the handler; set before adding it.
    void SetName(const Util::String& name) { _name = name; }
    const Util::String& GetName() const { return _name; }

protected:
    ~StateHandler() override;

private:
    Util::String _name;
};

} // namespace App

CORVANE_REGISTER_CLASS(App::StateHandler);
