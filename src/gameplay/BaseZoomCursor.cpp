/*
 * Scales a frame by a clock that starts over after one period. AddChild records the size that
 * Update scales, so the "zoom" frame must already be in the container when that is added.
 */
#include "gameplay/BaseZoomCursor.h"

#include "ui/UISeams.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(BaseZoomCursor, "BZOC", Cursor);

namespace {

constexpr float kBaseZoomCursorPeriodSec = 1.2f;
constexpr float kBaseZoomCursorPi = 3.14159265f;

} // namespace

BaseZoomCursor::BaseZoomCursor() = default;

BaseZoomCursor::~BaseZoomCursor() = default;

void BaseZoomCursor::AddChild(const Ptr<Element>& container) {
    Cursor::AddChild(container);
    const Ptr<Element> zoom = container->FindChild("zoom");
    if (zoom.IsValid()) {
        _baseSize = zoom->GetSize();
    }
}

void BaseZoomCursor::Update() {
    _animationTime += static_cast<float>(UI::FrameTime());
    if (!GetChildren().IsEmpty()) {
        const Ptr<Element> zoom = GetChildren()[0]->FindChild("zoom");
        if (zoom.IsValid()) {
            // At 0.6 s the sine is 1 and s is 0.7. Scaling the remembered size, not the current
            // one, keeps the shrinking from adding up over frames.
            const float s = 1.0f - 0.3f * std::sin(kBaseZoomCursorPi * _animationTime / kBaseZoomCursorPeriodSec);
            zoom->SetSize(Math::float2(_baseSize.x() * s, _baseSize.y() * s));
        }
    }
    if (_animationTime >= kBaseZoomCursorPeriodSec) {
        _animationTime = 0.0f;
    }
}
