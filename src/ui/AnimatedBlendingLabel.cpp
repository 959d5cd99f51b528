/*
 * Cross-fades child pictures by changing their alpha and layer. Update alternates between a still
 * phase and a fade, both timed by _elapsed, which goes back to 0 at each change; _current moves on
 * when a fade ends. OnChildrenParsed has to set the first alphas, since Update only changes the
 * pictures taking part in a fade.
 */
#include "ui/AnimatedBlendingLabel.h"

#include "io/XmlReader.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"

#include <algorithm>
#include <climits>

CORVANE_IMPLEMENT_CLASS(AnimatedBlendingLabel, "UIBL", Label);

namespace {
// Registers the element during static initialisation, so no explicit call is needed; the comma
// expression supplies the stored true.
[[maybe_unused]] const bool animatedBlendingLabelEnteredInRegistry =
    (AnimatedBlendingLabel::RegisterWithElementFactory(), true);
}

AnimatedBlendingLabel::AnimatedBlendingLabel() = default;

AnimatedBlendingLabel::~AnimatedBlendingLabel() = default;

void AnimatedBlendingLabel::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&AnimatedBlendingLabel::RTTI, "AnimatedBlendingLabel");
}

void AnimatedBlendingLabel::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    _blendingTime = reader->GetFloat("blendingTime");
    _staticShowTime = reader->GetFloat("staticShowTime");
    _isCycled = reader->GetOptBool("isCycled", false);
}

void AnimatedBlendingLabel::OnChildrenParsed() {
    for (int i = 0; i < _children.Size(); ++i) {
        SetChildAlpha(i, i == _current ? 1.0f : 0.0f);
    }
    _renderDirty = true;
}

void AnimatedBlendingLabel::Update() {
    const int count = _children.Size();
    if (count <= 1 || !_playing) {
        return;
    }
    // Children may have been removed since the last step, so the index is pulled back into the
    // list.
    _current = std::min(_current, count - 1);
    _elapsed += static_cast<float>(UI::FrameTime());
    if (!_blending) {
        if (_elapsed >= _staticShowTime) {
            _blending = true;
            _elapsed = 0.0f;
            // The next picture turns opaque in one step, unseen because RaiseCurrent puts the
            // current one above it. With three pictures, 2 is followed by 0.
            SetChildAlpha(_current + 1 >= count ? 0 : _current + 1, 1.0f);
            RaiseCurrent();
        }
        return;
    }
    // Tested before dividing: a fade of no length ends at once.
    if (_elapsed >= _blendingTime) {
        _blending = false;
        _elapsed = 0.0f;
        if (_current == count - 1) {
            if (_isCycled) {
                _current = 0;
            } else {
                _playing = false;
            }
        } else {
            ++_current;
        }
    } else {
        // With a blending time of 2 seconds, 0.5 seconds into the fade gives an alpha of 0.75.
        SetChildAlpha(_current, (_blendingTime - _elapsed) / _blendingTime);
    }
    _renderDirty = true;
}

void AnimatedBlendingLabel::SetChildAlpha(int index, float alpha) {
    const Ptr<Element>& child = _children[index];
    Math::float4 color = child->GetColor();
    color.w() = alpha;
    child->SetColor(color);
    _renderDirty = true;
}

void AnimatedBlendingLabel::RaiseCurrent() {
    int highest = INT_MIN;
    for (const Ptr<Element>& child : _children) {
        const int layer = child->ComputeLayer();
        child->SetLayer(layer);
        child->SetRenderDirty();
        highest = std::max(highest, layer);
    }
    // With computed layers 4, 4 and 6 the current picture goes to 7.
    _children[_current]->SetLayer(highest + 1);
}
