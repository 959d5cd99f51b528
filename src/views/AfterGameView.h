#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "views/ViewContainer.h"

// The after-game gallery, the screen of the after-game level: it pages
// through a fixed list of entries with "left_button" and "right_button".
// An entry is three scene entities of the level, named like the entry, the
// entry + "_main" and the entry + "_text"; one entry is shown at a time.
class AfterGameView : public ViewContainer {
    CORVANE_DECLARE_CLASS(AfterGameView);

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "aftergameview";
    static constexpr const char* kLeftButton = "left_button";
    static constexpr const char* kRightButton = "right_button";
    static constexpr int kWindowOrder = 1940000;
    static constexpr const char* kEntries[] = {"gallery_1", "gallery_2", "gallery_3", "gallery_4",
                                               "gallery_5", "gallery_6", "gallery_7"};

    AfterGameView();

    // The layout at its draw order, the entries, hidden with "left_button" out.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSave() override;
    void OnReset() override;
    // Always from the first entry, with the buttons to match.
    void Show() override;
    // A left press on an enabled button pages; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;

    void PageForward();
    void PageBack();
    // Every entry hidden, back at the first.
    void HideAll();

    int GetCurrentIndex() const { return _currentIndex; }
    const Util::Array<Util::String>& GetEntries() const { return _entries; }

protected:
    ~AfterGameView() override;

private:
    // The entry's three entities; the missing ones are skipped.
    static void ShowEntry(const Util::String& entry, bool visible);
    void SetButtonVisible(const char* name, bool visible) const;
    // Hides the current entry and shows the one at the index.
    void MoveTo(int index);

    int _currentIndex = 0;
    Util::Array<Util::String> _entries;
};

CORVANE_REGISTER_CLASS(AfterGameView);
