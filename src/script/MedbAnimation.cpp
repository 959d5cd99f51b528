/*
 * Animates a picture's four corners and texture coordinates by cutting it along a moving
 * horizontal edge. ParseArgs stores the untouched geometry, Update advances the game time, and
 * Wipe rebuilds the frame from that stored base, so rounding errors do not add up from frame to
 * frame.
 */
#include "script/MedbAnimation.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "game/GameTimeSource.h"
#include "w2d/W2DEntity.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::MedbAnimation, "MEAN", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::MedbAnimation);

MedbAnimation::MedbAnimation() = default;

MedbAnimation::~MedbAnimation() = default;

void MedbAnimation::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("time")) {
        _time = args.GetFloat("time", 0.0f);
    }
    if (args.HasArg("direction")) {
        _direction = args.GetString("direction");
    }
    const Ptr<W2D::W2DEntity> sceneEntity = FindModelEntity();
    if (sceneEntity.IsValid()) {
        _baseUVs = sceneEntity->GetUVs();
        _basePoints = sceneEntity->GetPoints();
        // These copies also size the work arrays, which Wipe needs before it writes indices 0 to
        // 3.
        _uvs = _baseUVs;
        _points = _basePoints;
    }
}

bool MedbAnimation::Update() {
    const Ptr<W2D::W2DEntity> sceneEntity = FindModelEntity();
    if (_baseUVs.Size() < 4 || _basePoints.Size() < 4 || !sceneEntity.IsValid()) {
        Core::Warning("MedbAnimation: entity %s has no picture; nothing to wipe\n", _entityGuid.AsString().AsCharPtr());
        _elapsed = 0.0f;
        return false;
    }
    // Testing before the step lets the finished frame be sent first, and a zero time ends here,
    // ahead of the division below. With a time of 1 and frames of 0.4, the shares are 0.4, 0.8 and
    // 1, and the fourth call returns false.
    if (_time <= _elapsed) {
        _elapsed = 0.0f;
        return false;
    }
    _elapsed += GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
    if (_elapsed > _time) {
        _elapsed = _time;
    }
    // The time has already advanced, so an unknown direction still ends after _time seconds.
    if (!Wipe(_elapsed / _time)) {
        Core::Warning("MedbAnimation warning! Unknown direction: %s!\n", _direction.AsCharPtr());
        return true;
    }
    sceneEntity->SetUVs(_uvs);
    sceneEntity->SetPoints(_points);
    return true;
}

bool MedbAnimation::Wipe(float k) {
    const Util::FixedArray<Math::float2>& b = _baseUVs;
    const Util::FixedArray<Math::float4>& p = _basePoints;
    const float height = p[2].y() - p[0].y();
    const float texHeight = b[2].y() - b[0].y();
    for (int i = 0; i < 4; i++) {
        _uvs[i] = b[i];
        _points[i] = Math::float4(p[i].x(), p[i].y(), p[i].z(), 1.0f);
    }
    if (_direction == "HideDownUp") {
        // With p[0].y 100, p[2].y 300 and k 0.25, the lower corners move to 250; texture rows 0 to
        // 1 are cut at 0.75 by the same share.
        _points[2].y() = p[2].y() - height * k;
        _points[3].y() = p[3].y() - height * k;
        _uvs[2].y() = b[2].y() - texHeight * k;
        _uvs[3].y() = b[3].y() - texHeight * k;
    } else if (_direction == "ShowDownUp") {
        _points[0].y() = p[2].y() - height * k;
        _points[1].y() = p[3].y() - height * k;
        _uvs[0].y() = b[2].y() - texHeight * k;
        _uvs[1].y() = b[3].y() - texHeight * k;
    } else if (_direction == "ShowUpDown") {
        _points[2].y() = p[0].y() + height * k;
        _points[3].y() = p[1].y() + height * k;
        _uvs[2].y() = b[0].y() + texHeight * k;
        _uvs[3].y() = b[1].y() + texHeight * k;
    } else {
        return false;
    }
    return true;
}

} // namespace Actions
