#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Sets the drawing depth of its entity (the z of its Transform's translation)
// to "transform": through the graphics property when it has one, which moves
// its picture too, else in the attribute alone.
class SetRenderPriority : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SetRenderPriority);
    CORVANE_DECLARE_MSGID;

public:
    SetRenderPriority();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~SetRenderPriority() override;

private:
    float _priority = 0.0f;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetRenderPriority);
