#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Unloads the textures of the level named by "target", all but its
// pictograms (names holding "picto"), which the panels keep showing. Names
// are checked as PreLoadScreen checks them.
class UnLoadScreen : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::UnLoadScreen);
    CORVANE_DECLARE_MSGID;

public:
    UnLoadScreen();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~UnLoadScreen() override;

private:
    Util::String _target;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::UnLoadScreen);
