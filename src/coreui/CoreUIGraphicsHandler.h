#pragma once

#include "foundation/interface/InterfaceHandlerBase.h"

// Executes the CoreUI messages and the three cursor messages that the graphics
// handler passes on, each at once against the thread's UI renderer. Holds no
// state; the renderer keeps the messages it must remember.
class CoreUIGraphicsHandler : public Interface::InterfaceHandlerBase {
    CORVANE_DECLARE_CLASS(CoreUIGraphicsHandler);

public:
    CoreUIGraphicsHandler() = default;

    // True for a message it executed; any other message is left untouched.
    bool HandleMessage(const Ptr<Messaging::Message>& message) override;

protected:
    ~CoreUIGraphicsHandler() override = default;
};

CORVANE_REGISTER_CLASS(CoreUIGraphicsHandler);
