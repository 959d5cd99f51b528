/*
 * Slides a picture's texture coordinates over time: ParseArgs stores them as _base, and Update
 * writes shifted copies to the entity until the time is used up, then writes _base back. Each
 * shift is worked out from _base and not from the last frame, so rounding errors do not add up.
 */
#include "script/MoveUV.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "game/GameTimeSource.h"
#include "w2d/W2DEntity.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::MoveUV, "MOUV", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::MoveUV);

MoveUV::MoveUV() = default;

MoveUV::~MoveUV() = default;

void MoveUV::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("time")) {
        _time = args.GetFloat("time", 0.0f);
    }
    const Ptr<W2D::W2DEntity> sceneEntity = FindModelEntity();
    if (sceneEntity.IsValid()) {
        _base = sceneEntity->GetUVs();
        _uvs = _base;
    }
}

bool MoveUV::Update() {
    const Ptr<W2D::W2DEntity> sceneEntity = FindModelEntity();
    if (_base.Size() < 4 || !sceneEntity.IsValid()) {
        Core::Warning("MoveUV: entity %s has no picture; nothing to slide\n", _entityGuid.AsString().AsCharPtr());
        _elapsed = 0.0f;
        return false;
    }
    if (_time <= _elapsed) {
        sceneEntity->SetUVs(_base);
        _elapsed = 0.0f;
        return false;
    }
    _elapsed += GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
    // The cap lets one frame show the full shift; the next call then restores _base.
    if (_elapsed > _time) {
        _elapsed = _time;
    }
    // _time is above zero here, or the test above would have returned. Corner x values 1 and 0
    // with _time 2 and _elapsed 0.5 give a shift of 0.25.
    const float shift = (_base[0].x() - _base[1].x()) * _elapsed / _time;
    for (int i = 0; i < 4; i++) {
        _uvs[i] = Math::float2(_base[i].x() - shift, _base[i].y());
    }
    sceneEntity->SetUVs(_uvs);
    return true;
}

} // namespace Actions
