#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Starts the mini-game named by "gamename"; finished without running, it
// starts it all the same.
class StartMiniGame : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::StartMiniGame);
    CORVANE_DECLARE_MSGID;

public:
    StartMiniGame();

    void Finish() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~StartMiniGame() override;

private:
    Util::String _gameName;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StartMiniGame);
