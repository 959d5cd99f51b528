#pragma once

#include "script/Condition.h"
#include "script/MessageForwarder.h"

namespace Conditions {

// The mini-game "gamename" finished: the mini-games manager passes the
// announcement to its dispatcher before its own handling. Keeps a forwarder
// of its own on the manager.
class MiniGameFinished : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::MiniGameFinished);
    CORVANE_DECLARE_MSGID;

public:
    MiniGameFinished();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void Activate() override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;
    virtual void SetupForwarder();

    const Ptr<W2DGame::MessageForwarder>& GetForwarder() const { return _forwarder; }

protected:
    ~MiniGameFinished() override;

private:
    bool _latch = false;
    Util::String _gameName;
    Ptr<W2DGame::MessageForwarder> _forwarder;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::MiniGameFinished);
