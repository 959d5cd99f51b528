#pragma once

#include "script/ActionEntFromArg.h"

namespace W2D {
class W2DEffect;
}

namespace Actions {

// Plays the UI effect named by "type" over the scene on the world stage and
// holds its sequence until the effect has finished. Without a world stage
// nothing could finish it: the action ends at once with a warning.
class ShowEffect : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::ShowEffect);
    CORVANE_DECLARE_MSGID;

public:
    ShowEffect();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Ptr<W2D::W2DEffect>& GetEffect() const { return _effect; }

protected:
    ~ShowEffect() override;

private:
    Util::String _type;
    Ptr<W2D::W2DEffect> _effect;
    bool _created = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ShowEffect);
