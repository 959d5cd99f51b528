/*
 * Attaches an effect to the world stage on the first Update, then returns true until the effect's
 * finished flag is set, which this code only reads. _effect and _created are set and cleared in
 * the same Update, so a later run builds a new effect.
 */
#include "script/ShowEffect.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "w2d/W2DEffect.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DStage.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ShowEffect, "ASHE", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::ShowEffect);

ShowEffect::ShowEffect() = default;

ShowEffect::~ShowEffect() = default;

void ShowEffect::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("type")) {
        _type = args.GetString("type");
    }
}

bool ShowEffect::Update() {
    if (!_created) {
        const Ptr<W2D::W2DStage> stage = W2DGraphicsFeatureUnit::HasInstance()
                                             ? W2DGraphicsFeatureUnit::Instance()->GetWorldStage()
                                             : Ptr<W2D::W2DStage>();
        // _created is still false here, so another Update would look for the stage again.
        if (!stage.IsValid()) {
            Core::Warning("ShowEffect: no world stage for effect '%s'; not shown\n", _type.AsCharPtr());
            return false;
        }
        _effect = W2D::W2DEffect::Create();
        _effect->effectClass = _type;
        _effect->depth = 2000000;
        _effect->changed = true;
        // Attached last, so the effect already has its class and depth when the stage receives it.
        stage->AttachEntity(_effect.Cast<W2D::W2DEntity>());
        _created = true;
    }
    if (!_effect->finished) {
        return true;
    }
    _effect = nullptr;
    _created = false;
    return false;
}

} // namespace Actions
