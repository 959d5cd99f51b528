#include "gameplay/BaseUseCursor.h"

#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(BaseUseCursor, "BUSC", Cursor);

namespace {

// Draw orders of the frames: the gears over the arrow.
constexpr int kBaseUseCursorGear1Layer = 2000000;
constexpr int kBaseUseCursorGear2Layer = 1900000;
constexpr int kBaseUseCursorArrowLayer = 1800000;
constexpr float kBaseUseCursorTurnSec = 2.0f;

} // namespace

BaseUseCursor::BaseUseCursor() {
    SetName("use");
}

BaseUseCursor::~BaseUseCursor() = default;

void BaseUseCursor::Update() {
    _animationTime += static_cast<float>(UI::FrameTime());
    const Ptr<Element> frames = GetChildren().IsEmpty() ? Ptr<Element>() : GetChildren()[0];
    const Ptr<Element> gear1 = frames.IsValid() ? frames->FindChild("gear_1") : Ptr<Element>();
    const Ptr<Element> gear2 = frames.IsValid() ? frames->FindChild("gear_2") : Ptr<Element>();
    const Ptr<Element> arrow = frames.IsValid() ? frames->FindChild("arrow") : Ptr<Element>();
    if (gear1.IsValid()) {
        gear1->SetAngle(_animationTime * 360.0f / kBaseUseCursorTurnSec);
    }
    if (gear2.IsValid()) {
        gear2->SetAngle(_animationTime * -360.0f / kBaseUseCursorTurnSec);
    }
    // Wrapped whether or not there is a second gear: a whole turn looks the
    // same from 0 again, and an unbounded clock loses its precision.
    if (_animationTime >= kBaseUseCursorTurnSec) {
        _animationTime = 0.0f;
    }
    const struct {
        const Ptr<Element>* frame;
        int layer;
    } layers[] = {{&gear1, kBaseUseCursorGear1Layer}, {&gear2, kBaseUseCursorGear2Layer},
                  {&arrow, kBaseUseCursorArrowLayer}};
    for (const auto& entry : layers) {
        if (entry.frame->IsValid()) {
            (*entry.frame)->SetLayer(entry.layer);
            (*entry.frame)->SetRenderDirty();
        }
    }
}
