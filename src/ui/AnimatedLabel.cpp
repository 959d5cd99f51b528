/*
 * Plays child elements as the frames of a flip-book. Update adds game time to _frameElapsed and
 * moves _frame on, and Render copies the chosen frame's look into the label before refreshing the
 * label's own render data. GetSize and Render both get the frame from CurrentFrame and have to
 * handle its null.
 */
#include "ui/AnimatedLabel.h"

#include "io/XmlReader.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(AnimatedLabel, "UIAL", Label);

namespace {
[[maybe_unused]] const bool animatedLabelEnteredInRegistry = (AnimatedLabel::RegisterWithElementFactory(), true);
}

AnimatedLabel::AnimatedLabel() = default;

AnimatedLabel::~AnimatedLabel() = default;

void AnimatedLabel::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&AnimatedLabel::RTTI, "AnimatedLabel");
}

void AnimatedLabel::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    _frameTime = reader->GetOptFloat("animFadeTime", kDefaultFrameTimeSec);
}

void AnimatedLabel::SetPosition(const Math::float2& position) {
    for (const Ptr<Element>& child : _children) {
        child->SetPosition(position);
    }
    Element::SetPosition(position);
}

Math::float2 AnimatedLabel::GetSize() const {
    const Element* frame = CurrentFrame();
    return frame != nullptr ? frame->GetSize() : Math::float2(0.0f, 0.0f);
}

void AnimatedLabel::Update() {
    const float step = static_cast<float>(UI::FrameTime());
    // The animator is stepped before the test for children, so it advances in an empty label too,
    // and it is released once it is no longer busy.
    if (_animator) {
        _animator->Update(step);
        if (!_animator->GetBusy()) {
            _animator = nullptr;
        }
    }
    if (_children.IsEmpty()) {
        return;
    }
    _frameElapsed += step;
    // With 0.3 seconds a frame and steps of 0.25, the second step reaches 0.5 and flips the frame;
    // counting restarts at 0, not at 0.2.
    if (_frameElapsed > _frameTime) {
        _frameElapsed = 0.0f;
        // The surplus is dropped: a long frame never skips a picture.
        _frame = _frame + 1 >= _children.Size() ? 0 : _frame + 1;
        _renderDirty = true;
    }
}

void AnimatedLabel::Render() {
    const Element* frame = CurrentFrame();
    if (frame == nullptr) {
        return;
    }
    // The rectangle is written straight into the field, so the render data is marked dirty by hand
    // before UpdateRenderData.
    _uvRect = frame->GetUVRect();
    _renderDirty = true;
    SetColor(frame->GetColor());
    UpdateRenderData();
    _mouseOver = false;
}

void AnimatedLabel::LayoutChildren() {
    _laidOut = true;
}

Element* AnimatedLabel::CurrentFrame() const {
    if (_children.IsEmpty()) {
        return nullptr;
    }
    // Frames removed since the last step leave the index behind.
    return _children[_frame < _children.Size() ? _frame : 0].Get();
}
