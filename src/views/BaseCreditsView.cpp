/*
 * Scrolls credit lines upward and fades them at the edges of a band. OnActivate sorts the children
 * of the first window's root canvas into the band and the lines, OnLoad gives each line an
 * animator starting at its recorded position, and OnFrame derives alpha and visibility from the
 * line's present position. A left press on a direct child of that canvas requests the menu level.
 * The lines and the band are held from OnActivate to OnDeactivate, so OnLoad has nothing to move
 * before activation.
 */
#include "views/BaseCreditsView.h"

#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "game/BaseGameFeatureUnit.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvent.h"
#include "ui/Window.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(BaseCreditsView, "BCDV", ViewContainer);

BaseCreditsView::BaseCreditsView() = default;

BaseCreditsView::~BaseCreditsView() = default;

void BaseCreditsView::OnActivate() {
    ViewContainer::OnActivate();
    // Without a layout no line or band is recorded, so OnLoad and OnFrame have nothing to work on.
    if (GetLayoutFile().IsEmpty()) {
        Hide();
        return;
    }
    const Util::Array<Ptr<Window>> windows = GetOwnWindows();
    if (windows.IsEmpty() || !windows[0]->GetRootCanvas().IsValid()) {
        Core::Error("BaseCreditsView::OnActivate(): layout '%s' has no window 0 to hold the credits!",
                    GetLayoutFile().AsCharPtr());
    }
    for (int i = 0; i < windows.Size(); i++) {
        AttachWindow(windows[i]);
    }
    const Util::Array<Ptr<Element>>& children = windows[0]->GetRootCanvas()->GetChildren();
    for (int i = 0; i < children.Size(); i++) {
        const Ptr<Element>& child = children[i];
        if (child->GetName() == kBandName) {
            _band = child;
        } else if (child->GetName() != kPressAnyKeyName) {
            // The start is stored because the animator moves the element: OnLoad can then begin
            // again from the layout's position. The kPressAnyKeyName element is left out, so it
            // neither rises nor fades.
            _lines.Append(Line{child, child->GetPosition()});
            child->SetLayer(kElementOrder);
        }
    }
    Hide();
}

void BaseCreditsView::OnDeactivate() {
    ViewContainer::OnDeactivate();
    // OnActivate appends without clearing first, so a second activation would otherwise list the
    // lines twice.
    _lines.Clear();
    _band = nullptr;
}

void BaseCreditsView::OnLoad() {
    for (int i = 0; i < _lines.Size(); i++) {
        const Line& line = _lines[i];
        Ptr<UIAnimator> animator = UIAnimator::Create();
        // Only y changes, and every line gets the same distance and duration, which keeps the
        // layout's spacing between them.
        animator->StartMove(line.start.x(), line.start.y(), line.start.x(), line.start.y() - kRisePx, kRiseSec);
        line.element->SetVisible(true);
        line.element->SetAnimator(animator);
        // A line waiting below the band is hidden and must rise all the same.
        line.element->SetUpdateWhenHidden(true);
    }
}

// Gives 1 between top and bottom and falls to 0 over kFadePx outside them. A line half of kFadePx
// above the top gets 1 - 0.5 = 0.5.
float BaseCreditsView::BandAlpha(float y, float top, float bottom) {
    float alpha = 1.0f;
    if (top - y > 0.0f) {
        alpha = 1.0f - std::min((top - y) / kFadePx, 1.0f);
    }
    if (y - bottom > 0.0f) {
        alpha = 1.0f - std::min((y - bottom) / kFadePx, 1.0f);
    }
    return alpha;
}

void BaseCreditsView::OnFrame() {
    if (!_band.IsValid()) {
        return;
    }
    const float bandY = _band->GetPosition().y();
    // The band's position is taken as its centre: y 400 with height 200 gives a top of 300 and a
    // bottom of 500.
    const float halfHeight = _band->GetSize().y() / 2.0f;
    const float top = bandY - halfHeight;
    const float bottom = bandY + halfHeight;
    for (int i = 0; i < _lines.Size(); i++) {
        Element& element = *_lines[i].element;
        const float alpha = BandAlpha(element.GetPosition().y(), top, bottom);
        const Math::float4& color = element.GetColor();
        // Inside the band nothing changes: no new render record.
        if (color.w() != alpha) {
            element.SetColor(Math::float4(color.x(), color.y(), color.z(), alpha));
        }
        // The exact comparison works because BandAlpha caps the ratio at 1, so a line far enough
        // outside gets exactly 0.
        const bool visible = alpha != 0.0f;
        if (element.GetOwnVisible() != visible) {
            element.SetVisible(visible);
        }
    }
}

void BaseCreditsView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(UIEvent::MessageId)) {
        return;
    }
    const UIEvent& event = *message.Cast<UIEvent>();
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0 || !event.GetElement().IsValid()) {
        return;
    }
    const Util::Array<Ptr<Window>>& windows = GetOwnWindows();
    // Only direct children of the first window's canvas count; a press on a more deeply nested
    // element is ignored.
    if (windows.IsEmpty() || event.GetElement()->GetParent() != windows[0]->GetRootCanvas()) {
        return;
    }
    if (BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance()) {
        unit->SetNextLevel(kMenuLevel);
    }
}
