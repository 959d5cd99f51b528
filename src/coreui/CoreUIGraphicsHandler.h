#pragma once

#include "foundation/interface/InterfaceHandlerBase.h"

// Executes the messages the graphics handler passes on: for now the three
// cursor messages, which it accepts.
class CoreUIGraphicsHandler : public Interface::InterfaceHandlerBase {
    CORVANE_DECLARE_CLASS(CoreUIGraphicsHandler);

public:
    CoreUIGraphicsHandler() = default;

    bool HandleMessage(const Ptr<Messaging::Message>& message) override;

protected:
    ~CoreUIGraphicsHandler() override = default;
};

CORVANE_REGISTER_CLASS(CoreUIGraphicsHandler);
