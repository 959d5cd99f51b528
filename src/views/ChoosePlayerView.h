#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/math/float4.h"
#include "foundation/util/String.h"
#include "views/DimmedBackground.h"
#include "views/ViewContainer.h"

class Element;
class Text;
class UIEvent;

// The player chooser, laid over the main menu: up to six profiles listed
// from the top in folder order, a new one made by typing a nickname, one
// selected or deleted. Confirming makes the profile current through the
// player-change manager and brings the main menu back. It opens by itself
// with a name entry when the menu finds no current player.
//
// Typed characters arrive as Windows-1252 bytes; only those of the nickname
// alphabet are taken, one character per piece, and the name is kept as
// UTF-8. Profiles are addressed by number only: a nickname never names a
// folder.
class ChoosePlayerView : public ViewContainer {
    CORVANE_DECLARE_CLASS(ChoosePlayerView);

public:
    static constexpr const char* kDefaultNameTextId = "A15E405C-7C39-426b-9A1E-45586E7512DF";
    static constexpr const char* kNicknameFont = "MinionProMedium18";
    static constexpr const char* kClickSound = "click_button";
    static constexpr int kWindowOrder = 1500000;
    static constexpr int kBackgroundOrder = 1400000;
    static constexpr int kDialogOrder = 1600000;
    static constexpr int kDialogTextOrder = 1800000;
    static constexpr int kDialogButtonTextOrder = 1900000;
    static constexpr int kSlotCount = 6;
    static constexpr int kMaxPieces = 8;
    // Pixels a name keeps free of its text box's width.
    static constexpr float kNameMargin = 30.0f;

    ChoosePlayerView();

    // UI events of the screen's window; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The caret, then the name entry while a nickname is typed.
    void OnFrame() override;
    void Show() override;
    void Hide() override;

    bool IsShown() const { return _shown; }
    bool IsEditing() const { return _editing; }
    bool IsNameFull() const { return _nameFull; }
    const Util::String& GetTypedName() const { return _name; }
    int GetSelectedIndex() const { return _selectedIndex; }
    int GetPieceCount() const { return _pieceCount; }
    const Util::Dictionary<int, Util::String>& GetSlotNicknames() const { return _slotNicknames; }
    const Ptr<W2D::W2DQuad>& GetBackground() const { return _background.GetQuad(); }
    const Ptr<Element>& GetCaret() const { return _caret; }
    const Ptr<Element>& GetHighlight() const { return _highlight; }
    // The element of the window's root of that name; null when absent.
    Ptr<Element> FindElement(const Util::String& name) const;
    // The text of profile i ("nickname_<i>_text").
    Ptr<Text> SlotText(int index) const;

protected:
    ~ChoosePlayerView() override;

    virtual void OnUIEvent(const UIEvent& event);
    void RefreshNicknames();
    void ArrangeRows();
    // With moveRow the selected text goes to the row after the listed ones.
    void PlaceHighlight(bool moveRow);
    void SelectRow(int row);
    void NewProfile();
    void Confirm();
    void Cancel();
    void Delete();
    void ShowDeleteQuestion(bool show);
    void ShowCantDelete(bool show);
    void SetRowsIgnoreInput(bool ignore);
    // The entry ends without a confirmation: the current profile stays.
    void EndEntry();
    void UpdateCaret();
    void UpdateName();
    void ClearPieces();
    // The numbers of the players listed on the rows, in folder order: a
    // folder whose profile has no nickname holds no player yet (a damaged
    // profile set aside leaves one), and the name typed for it goes on the
    // row after them, as a new player's does.
    Util::Array<int> ListedNumbers() const;
    bool IsListed(int index) const;
    static void BackToMenu();

private:
    DimmedBackground _background;
    Ptr<Element> _caret;
    Ptr<Element> _highlight;
    bool _shown = false;
    bool _nameFull = false;
    bool _editing = false;
    float _blinkPeriod = 0.5f;
    float _blinkTimer = 0.0f;
    bool _defaultNameShown = true;
    Util::String _name;
    int _selectedIndex = -1;
    int _maxPieces = kMaxPieces;
    int _pieceCount = 0;
    Util::String _nicknameFont;
    Util::Dictionary<int, Util::String> _slotNicknames;
    Util::Array<Util::String> _pieces;
    Util::String _defaultName;
    int _slotCount = kSlotCount;
    // The caret's x for the name and the box it was measured in: a frame
    // without a change measures nothing.
    Util::String _caretName;
    Math::float4 _caretBox;
    float _caretX = 0.0f;
    bool _caretMeasured = false;
};

CORVANE_REGISTER_CLASS(ChoosePlayerView);
