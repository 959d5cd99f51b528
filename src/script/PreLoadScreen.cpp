/*
 * Asks the UI renderer to load the textures listed for a level, finishing in one Update.
 * GetSafeTextureNames checks the target and then each listed name, and GetTexturePath joins what
 * has passed into the path that is requested.
 */
#include "script/PreLoadScreen.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "io/PathComponent.h"
#include "managers/LevelsManager.h"
#include "ui/UIRenderer.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::PreLoadScreen, "APLS", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::PreLoadScreen);

PreLoadScreen::PreLoadScreen() = default;

PreLoadScreen::~PreLoadScreen() = default;

void PreLoadScreen::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("target")) {
        _target = args.GetString("target");
    }
}

bool PreLoadScreen::Update() {
    // Tested first, so without a renderer no list is fetched and no warning is given.
    if (!UIRenderer::HasInstance()) {
        return false;
    }
    for (const Util::String& name : GetSafeTextureNames(_target)) {
        UIRenderer::Instance()->PreloadTexture(GetTexturePath(_target, name));
    }
    return false;
}

Util::Array<Util::String> PreLoadScreen::GetSafeTextureNames(const Util::String& target) {
    Util::Array<Util::String> names;
    // The target is the folder in every path, so a bad one rejects the whole level before its list
    // is fetched; a bad texture name below costs only itself.
    if (!IO::PathComponent::IsSafe(target)) {
        Core::Warning("PreLoadScreen: level name '%s' is not a plain folder name; no textures\n", target.AsCharPtr());
        return names;
    }
    const Util::String list =
        LevelsManager::HasInstance() ? LevelsManager::Instance()->GetLevelTexture(target) : Util::String("no textures");
    for (const Util::String& name : list.Tokenize(";", ' ')) {
        if (IO::PathComponent::IsSafe(name)) {
            names.Append(name);
        } else {
            Core::Warning("PreLoadScreen: texture name '%s' of level '%s' is not a plain file name; skipped\n",
                          name.AsCharPtr(), target.AsCharPtr());
        }
    }
    return names;
}

// Joins without a check of its own, so both parts must have passed the component check before.
// Target "a" and name "b" give "levels/a/b".
Util::String PreLoadScreen::GetTexturePath(const Util::String& target, const Util::String& name) {
    return Util::String("levels/") + target + "/" + name;
}

} // namespace Actions
