#pragma once

#include "foundation/util/Array.h"
#include "script/ActionEntFromArg.h"

namespace Actions {

// Loads the textures of the level named by "target" ahead of time, from the
// levels manager's list. The names come from the player's world database, so
// a target or name that is not one plain path component is skipped with a
// warning: a request never leaves the level's texture folder.
class PreLoadScreen : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::PreLoadScreen);
    CORVANE_DECLARE_MSGID;

public:
    PreLoadScreen();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    // The level's texture names that may become part of a path, in list
    // order; none when the target itself may not.
    static Util::Array<Util::String> GetSafeTextureNames(const Util::String& target);
    // "levels/" + target + "/" + name.
    static Util::String GetTexturePath(const Util::String& target, const Util::String& name);

protected:
    ~PreLoadScreen() override;

private:
    Util::String _target;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::PreLoadScreen);
