/*
 * Declares a condition that reuses the entity-argument base for its forwarder and latch but
 * redirects the attachment to a manager, so its one argument is a game name.
 */
#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The mini-game "gamename" started, as the mini-games manager announces.
class MiniGameStarted : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::MiniGameStarted);
    CORVANE_DECLARE_MSGID;

public:
    MiniGameStarted();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~MiniGameStarted() override;

    void AttachForwarder() override;

private:
    // Must equal the announced name for the latch to be set.
    Util::String _gameName;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::MiniGameStarted);
