/*
 * Script action that asks PreLoadScreen for a level's texture names and has the UI renderer unload
 * them, pictograms excepted.
 */
#include "script/UnLoadScreen.h"

#include "foundation/core/RttiMacros.h"
#include "script/PreLoadScreen.h"
#include "ui/UIRenderer.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::UnLoadScreen, "AULS", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::UnLoadScreen);

UnLoadScreen::UnLoadScreen() = default;

UnLoadScreen::~UnLoadScreen() = default;

void UnLoadScreen::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("target")) {
        _target = args.GetString("target");
    }
}

bool UnLoadScreen::Update() {
    // Both returns are false, which ends the action at once, so a missing renderer does not hold
    // up the sequence.
    if (!UIRenderer::HasInstance()) {
        return false;
    }
    for (const Util::String& name : PreLoadScreen::GetSafeTextureNames(_target)) {
        if (name.FindStringIndex("picto", 0) == -1) {
            UIRenderer::Instance()->UnloadTexture(PreLoadScreen::GetTexturePath(_target, name));
        }
    }
    return false;
}

} // namespace Actions
