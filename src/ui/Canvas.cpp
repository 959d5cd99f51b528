/*
 * Passes update, render, hit tests and moves on to the child elements, and plays an animator's
 * position and colour on the whole group. Update runs in a fixed order: pause and visibility
 * checks, the animator, removal of completed particles, then the children, which thus update from
 * their moved positions.
 */
#include "ui/Canvas.h"

#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"
#include "ui/VideoElement.h"

CORVANE_IMPLEMENT_CLASS(Canvas, "UICV", Element);

namespace {
[[maybe_unused]] const bool canvasEnteredInRegistry = (Canvas::RegisterWithElementFactory(), true);
}

Canvas::Canvas() = default;

Canvas::~Canvas() = default;

void Canvas::RegisterWithElementFactory() {
    // A name already present keeps its class.
    UIElementFactory::Instance()->Register(&Canvas::RTTI, "Canvas");
}

void Canvas::Open() {
    Element::Open();
}

void Canvas::Close() {
    Element::Close();
}

// Without a mouse reading the tree runs on. Lost focus pauses it unless a loading screen is shown;
// an unset hook counts as no loading screen.
bool Canvas::IsTreePaused() {
    const UI::MouseReading* mouse = UI::Mouse();
    const bool mousePaused = mouse != nullptr && mouse->focusLost;
    if (!mousePaused) {
        return false;
    }
    const auto& loadScreenShown = UI::Seams().isLoadScreenShown;
    return !(loadScreenShown && loadScreenShown());
}

void Canvas::Update() {
    if (IsTreePaused()) {
        return;
    }
    if (!IsVisible() && !_updateWhenHidden) {
        return;
    }
    // The local reference keeps the animator readable below, whatever happens to _animator during
    // the advance.
    if (_animator) {
        // A canvas follows only the position and colour channels.
        const Ptr<UIAnimator> animator = _animator;
        AdvanceAnimator();
        if (animator->IsMoving()) {
            MoveTo(animator->GetPosition());
        }
        if (animator->IsColoring()) {
            SetColorWithChildAlpha(animator->GetColor());
            _renderDirty = true;
        }
        // A finished move ends exactly on its target, not on the last interpolated position; then
        // the animator is let go, so later frames leave the canvas alone.
        if (!animator->GetBusy()) {
            if (animator->IsMoving()) {
                MoveTo(animator->GetTargetPosition());
            }
            _animator = nullptr;
        }
    }
    // The pass goes on with the next index after a removal: the child that
    // moved into the freed place is looked at next frame.
    for (int i = 0; i < _children.Size(); ++i) {
        const Ptr<Element>& child = _children[i];
        if (child->IsParticle() && static_cast<ParticleElement*>(child.Get())->IsCompleted()) {
            RemoveChild(child);
        }
    }
    for (int i = 0; i < _children.Size(); ++i) {
        _children[i]->Update();
    }
}

void Canvas::Render() {
    // A hidden video still hands over its record, which then pauses the video.
    for (int i = 0; i < _children.Size(); ++i) {
        if (_children[i]->IsVisible() || _children[i]->IsA(VideoElement::RTTI)) {
            _children[i]->Render();
        }
    }
}

bool Canvas::Inside(const Math::float2& point) const {
    for (const Ptr<Element>& child : _children) {
        if (child->Inside(point)) {
            return true;
        }
    }
    return false;
}

void Canvas::MoveTo(const Math::float2& position) {
    // Must be taken before SetPosition, or it would be zero. Moving from (10, 20) to (15, 18)
    // gives (5, -2), so a child at (30, 40) goes to (35, 38); a nested canvas shifts its own
    // children the same way.
    const Math::float2 delta = position - GetPosition();
    Element::SetPosition(position);
    for (const Ptr<Element>& child : _children) {
        child->MoveTo(child->GetPosition() + delta);
    }
}

void Canvas::SetColorWithChildAlpha(const Math::float4& color) {
    Element::SetColor(color);
    for (const Ptr<Element>& child : _children) {
        const Math::float4& own = child->GetColor();
        // The canvas's alpha replaces the child's and is not multiplied in: a child at 0.5 becomes
        // 1 when the canvas is set to 1.
        child->SetColor(Math::float4(own.x(), own.y(), own.z(), color.w()));
    }
}
