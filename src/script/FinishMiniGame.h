/*
 * Declares an action that keeps a mini-game's name from its arguments until its update asks for
 * that game to be finished.
 */
#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Finishes the mini-game named by "gamename".
class FinishMiniGame : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::FinishMiniGame);
    CORVANE_DECLARE_MSGID;

public:
    FinishMiniGame();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~FinishMiniGame() override;

private:
    // Stays empty when "gamename" is absent.
    Util::String _gameName;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::FinishMiniGame);
