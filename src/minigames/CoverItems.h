#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

class Element;
class Text;
class Window;

// A hidden-object game played from a written list: the names of its items,
// three to a row, in the play screen's "Secondary" window, a name once with
// " x N" while several items share it. A click picks an item up and counts
// its name down; a name with none left is struck through and dimmed. An item
// without its "_Instance_HOItem" row was picked up before and counts as found.
class CoverItems : public MiniGame {
    CORVANE_DECLARE_CLASS(CoverItems);

public:
    static constexpr const char* kListWindowName = "Secondary";
    static constexpr const char* kAnchorName = "text_secondary";
    static constexpr float kStrikeTime = 0.3f;

    CoverItems();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    bool IsOfLevel(const Util::String& level) const override;
    void OnLoaded() override;
    void Start() override;
    void OnEnter() override;
    void OnFrame() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Stop() override;
    void OnLeave() override;
    void Finish() override;

    void RestoreFoundFlags();
    void ActivateItems();
    void LoadItemNames();
    void CountNames();
    void BuildList();
    void ClearList();
    void CheckWin();
    void StrikeLabel(int index);
    Math::float2 LabelPosition(int index) const;
    bool ShowHint();

    // The list window; the tests and the play screen's own window give it.
    void SetListWindow(const Ptr<Window>& window) { _listWindow = window; }
    const Ptr<Window>& GetListWindow() const { return _listWindow; }
    const Util::Dictionary<Util::Guid, bool>& GetItemStates() const { return _itemStates; }
    const Util::Dictionary<Util::String, Ptr<Text>>& GetLabels() const { return _labels; }
    const Util::Dictionary<Util::String, int>& GetNameCounts() const { return _nameCounts; }

protected:
    ~CoverItems() override;

private:
    void OnClicked(const Util::Guid& item);
    // The item's display name: its collected name, else its item name.
    Util::String DisplayName(const Util::Guid& item) const;
    bool IsFound(const Util::Guid& item) const;
    void StrikeName(const Util::String& name);
    Ptr<Element> RootCanvas() const;
    void Warn(const char* what) const;

    Ptr<Window> _listWindow;
    Util::Dictionary<Util::Guid, bool> _itemStates;
    Util::Dictionary<Util::Guid, Util::String> _itemNames;
    Util::Dictionary<Util::Guid, Util::String> _collectedNames;
    Util::Dictionary<Util::String, int> _nameCounts;
    Util::Dictionary<Util::String, Ptr<Text>> _labels;
    Util::Array<Ptr<Text>> _labelOrder;
};

CORVANE_REGISTER_CLASS(CoverItems);
