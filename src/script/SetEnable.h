#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Enables ("state" true) or disables its entity: the action itself goes to
// the entity's dispatcher, whose interaction properties read the state.
class SetEnable : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SetEnable);
    CORVANE_DECLARE_MSGID;

public:
    SetEnable();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void Finish() override;
    bool GetState() const { return _state; }
    void SetState(bool state) { _state = state; }
    // Set on the copies a container hands its contents, so that the
    // contents do not hand them back to it.
    bool GetNoForward() const { return _noForward; }
    void SetNoForward(bool noForward) { _noForward = noForward; }

protected:
    ~SetEnable() override;

private:
    // Sends without testing the target's state.
    void Send();

    bool _state = false;
    bool _noForward = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetEnable);
