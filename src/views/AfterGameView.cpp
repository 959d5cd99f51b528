/*
 * Pages through a gallery whose entries are scene entities, switched by visibility messages sent
 * by name, while the paging buttons belong to the layout. OnActivate fills the entry list the
 * other methods index, Show returns to the first entry, and HandleMessage turns button presses
 * into PageForward or PageBack, which both go through MoveTo. _currentIndex is the shared state:
 * it tells which entry to hide before another is shown.
 */
#include "views/AfterGameView.h"

#include "gameplay/PropertyCalls.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "views/DimmedBackground.h"

CORVANE_IMPLEMENT_CLASS(AfterGameView, "AFGA", ViewContainer);

namespace {
// Suffixes added to an entry's name: "gallery_1" gives "gallery_1", "gallery_1_main" and
// "gallery_1_text".
constexpr const char* kEntityParts[] = {"", "_main", "_text"};
} // namespace

AfterGameView::AfterGameView() = default;

AfterGameView::~AfterGameView() = default;

void AfterGameView::OnActivate() {
    LoadHidden(kWindowName);
    // Without a layout file there are no buttons to demand; SetButtonVisible skips a button it
    // cannot find.
    if (!GetLayoutFile().IsEmpty()) {
        DimmedBackground::RequireElement(*this, kLeftButton);
        DimmedBackground::RequireElement(*this, kRightButton);
    }
    DimmedBackground::AdoptWindows(*this, kWindowOrder);
    // A second activation must not list the entries twice.
    _entries.Clear();
    for (const char* entry : kEntries) {
        _entries.Append(Util::String(entry));
    }
    _currentIndex = 0;
    SetButtonVisible(kLeftButton, false);
}

void AfterGameView::OnDeactivate() {
    ViewContainer::OnDeactivate();
    HideAll();
}

void AfterGameView::OnSave() {
    HideAll();
}

void AfterGameView::OnReset() {
    HideAll();
}

void AfterGameView::Show() {
    ViewContainer::Show();
    // Whatever an earlier visit left (the last entry, the buttons of its
    // end), the gallery opens on the first entry with paging forward only.
    if (_currentIndex != 0 && _currentIndex < _entries.Size()) {
        // The first entry needs no hiding, as it is shown again just below.
        ShowEntry(_entries[_currentIndex], false);
    }
    _currentIndex = 0;
    SetButtonVisible(kLeftButton, false);
    SetButtonVisible(kRightButton, _entries.Size() >= 2);
    if (!_entries.IsEmpty()) {
        ShowEntry(_entries[0], true);
    }
}

void AfterGameView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(UIEvent::MessageId)) {
        return;
    }
    const UIEvent& event = *message.Cast<UIEvent>();
    const Ptr<Element>& element = event.GetElement();
    // The validity test comes before IsEnabled, so an event without an element is dropped before
    // the element is used.
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0 || !element.IsValid() ||
        !element->IsEnabled()) {
        return;
    }
    if (element->GetName() == kRightButton) {
        PageForward();
    } else if (element->GetName() == kLeftButton) {
        PageBack();
    }
}

void AfterGameView::PageForward() {
    // With seven entries the last index is 6, so a call there changes nothing.
    if (_currentIndex >= _entries.Size() - 1) {
        return;
    }
    MoveTo(_currentIndex + 1);
    SetButtonVisible(kRightButton, _currentIndex != _entries.Size() - 1);
    SetButtonVisible(kLeftButton, true);
}

void AfterGameView::PageBack() {
    if (_currentIndex <= 0) {
        return;
    }
    MoveTo(_currentIndex - 1);
    SetButtonVisible(kLeftButton, _currentIndex != 0);
    SetButtonVisible(kRightButton, true);
}

void AfterGameView::MoveTo(int index) {
    // The old entry is hidden while _currentIndex still points at it; setting the index first
    // would leave that entry on screen.
    ShowEntry(_entries[_currentIndex], false);
    _currentIndex = index;
    ShowEntry(_entries[_currentIndex], true);
}

void AfterGameView::HideAll() {
    for (const Util::String& entry : _entries) {
        ShowEntry(entry, false);
    }
    _currentIndex = 0;
}

void AfterGameView::ShowEntry(const Util::String& entry, bool visible) {
    for (const char* part : kEntityParts) {
        Util::String name(entry);
        name.Append(part);
        W2DGameFeature::PropertyCalls::SendVisibilityByName(name, visible, false);
    }
}

void AfterGameView::SetButtonVisible(const char* name, bool visible) const {
    if (const Ptr<Element> button = DimmedBackground::FindElement(*this, name)) {
        button->SetVisible(visible);
    }
}
