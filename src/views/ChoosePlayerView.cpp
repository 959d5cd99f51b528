/*
 * Runs the screen on which a player is picked, created or deleted. Show chooses a player number
 * and may start name entry; from then on UI events and the keyboard polling in OnFrame change the
 * selection or the typed name, and Confirm hands the result to the ChangePlayerManager. A player's
 * number and the row he is shown in are separate things: texts are named by number but moved to
 * the rows in listing order, so clicks are translated back through ListedNumbers. The _editing
 * flag tells whether _selectedIndex is a new number being named or an existing player.
 */
#include "views/ChoosePlayerView.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "foundation/util/Win32StringConverter.h"
#include "game/GameTimeSource.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "graphics/input/Keyboard.h"
#include "managers/ChangePlayerManager.h"
#include "managers/FontManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "managers/TextsManagerBase.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "ui/UIEvent.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(ChoosePlayerView, "CHPL", ViewContainer);

namespace {

constexpr uint32_t kChoosePlayerCaretAlign = 10;

// OnActivate checks these names once, which is why PlaceHighlight and EndEntry can use the
// "highlight" element without testing it. A name looked up unconditionally elsewhere belongs in
// this list too.
const char* const kChoosePlayerRequired[] = {
    "cursor",       "highlight",         "new",        "delete",     "ok",
    "cancel",       "are_you_sure",      "are_you_sure_text", "delete_yes", "delete_no",
    "cant_delete",  "cant_delete_text",  "cant_delete_ok",
};

// Index 3 with the suffix "_text" gives "nickname_3_text", the text of player number 3; with an
// empty suffix it gives "nickname_3", the clickable row.
Util::String ChoosePlayerSlotName(int index, const char* suffix) {
    Util::String name;
    name.Format("nickname_%d%s", index, suffix);
    return name;
}

ChangePlayerManager* ChoosePlayerPlayers() {
    return ChangePlayerManager::Instance();
}

int ChoosePlayerKey(const char* name) {
    return Input::Key::FromString(name);
}

void ChoosePlayerSetVisible(const Ptr<Element>& element, bool visible) {
    if (element.IsValid()) {
        element->SetVisible(visible);
    }
}

// Null is accepted because callers pass lookup results straight in, such as a button's "text"
// child, which OnActivate does not require.
void ChoosePlayerSetLayer(const Ptr<Element>& element, int layer) {
    if (element.IsValid()) {
        element->SetLayer(layer);
    }
}

// Drops the last UTF-8 character of the text (continuation bytes included).
void ChoosePlayerDropLastCharacter(Util::String& text) {
    int end = text.Length() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        end--;
    }
    text = text.ExtractRange(0, end < 0 ? 0 : end);
}

} // namespace

ChoosePlayerView::ChoosePlayerView() = default;

ChoosePlayerView::~ChoosePlayerView() = default;

Ptr<Element> ChoosePlayerView::FindElement(const Util::String& name) const {
    return DimmedBackground::FindElement(*this, name);
}

// Gives null both when the element is absent and when it is not a Text, so an index of -1 or one
// past the last slot can be passed as long as the caller tests the result.
Ptr<Text> ChoosePlayerView::SlotText(int index) const {
    const Ptr<Element> element = FindElement(ChoosePlayerSlotName(index, "_text"));
    return element.IsValid() && element->IsA(Text::RTTI) ? element.Cast<Text>() : Ptr<Text>();
}

void ChoosePlayerView::OnActivate() {
    ViewContainer::OnActivate();
    _nicknameFont = kNicknameFont;
    if (_ownWindows.IsEmpty()) {
        Core::Error("ChoosePlayerView: layout '%s' has no window!", GetLayoutFile().AsCharPtr());
    }
    for (int i = 0; i < _ownWindows.Size(); i++) {
        _ownWindows[i]->SetLayer(kWindowOrder);
        AttachWindow(_ownWindows[i]);
    }
    // The screen cannot work without these: a fatal error naming the file,
    // never a null element later.
    for (const char* name : kChoosePlayerRequired) {
        if (!FindElement(name).IsValid()) {
            Core::Error("ChoosePlayerView: layout '%s' has no element '%s'!", GetLayoutFile().AsCharPtr(), name);
        }
    }
    // RefreshNicknames, SelectRow and others dereference the slot texts without a test, relying on
    // this loop for the numbers 1 to _slotCount.
    for (int i = 1; i <= _slotCount; i++) {
        if (!FindElement(ChoosePlayerSlotName(i, "")).IsValid() || !SlotText(i).IsValid()) {
            Core::Error("ChoosePlayerView: layout '%s' has no row '%s' with its Text!", GetLayoutFile().AsCharPtr(),
                        ChoosePlayerSlotName(i, "").AsCharPtr());
        }
    }

    _defaultName = Util::String();
    if (TextsManagerBase* texts = TextsManagerBase::Instance()) {
        _defaultName = texts->GetText(Util::Guid::FromStringStatic(kDefaultNameTextId));
    }
    // The default name stays empty when there is no texts manager; name entry then starts from an
    // empty text.
    _name = _defaultName;
    _caret = FindElement("cursor");
    _highlight = FindElement("highlight");
    for (int i = 1; i <= _slotCount; i++) {
        const Ptr<Text> text = SlotText(i);
        // The same font is used by OnFrame and UpdateCaret to measure the name. If the two
        // differed, the width limit and the caret position would not match the drawn text.
        text->SetFontName(_nicknameFont);
        // The texts lie at the positions of their rows, so they must not take the click: OnUIEvent
        // reacts to "nickname_N" and disregards names containing "text".
        text->SetIgnoreInput(true);
    }

    _background.Create(kBackgroundOrder);

    for (int i = 0; i < _ownWindows.Size(); i++) {
        _ownWindows[i]->SetDeferTextureUnload(false);
    }
    // Hide also removes the background and turns scene input back on, so the view starts in the
    // same state that closing it leaves.
    Hide();
    ShowCantDelete(false);
    ShowDeleteQuestion(false);
    for (const char* name : {"are_you_sure", "are_you_sure_text", "delete_no", "delete_yes"}) {
        ChoosePlayerSetLayer(FindElement(name), kDialogOrder);
    }
}

void ChoosePlayerView::OnDeactivate() {
    _background.Drop();
    // UpdateCaret returns early on a null caret, so clearing the pointer also stops the caret
    // work.
    _caret = nullptr;
    _highlight = nullptr;
    ViewContainer::OnDeactivate();
    _slotNicknames.Clear();
    _shown = false;
}

void ChoosePlayerView::Show() {
    // A second Show while open would otherwise start the name entry again and throw away what has
    // been typed.
    if (_shown) {
        return;
    }
    ChangePlayerManager* players = ChoosePlayerPlayers();
    _selectedIndex = players != nullptr ? players->GetCurrentProfileIndex() : -1;
    bool moveRow = false;
    if (_selectedIndex == -1 && players != nullptr) {
        // No current player: a name is typed for the first free number, so
        // no listed player is ever written over.
        _selectedIndex = players->GetFreeProfileIndex();
        if (_selectedIndex != -1) {
            _editing = true;
            _name = _defaultName;
            _defaultNameShown = true;
            _nameFull = false;
            ClearPieces();
            // The number being named usually has no place among the listed rows yet, so its text
            // has to be moved to the row after them.
            moveRow = !IsListed(_selectedIndex);
        } else {
            // With no free number left nothing can be typed, so the first listed player is
            // selected instead, or -1 when none is listed.
            const Util::Array<int> listed = ListedNumbers();
            _selectedIndex = listed.IsEmpty() ? -1 : listed[0];
        }
    }
    ViewContainer::Show();
    DimmedBackground::SetSceneInput(false);
    _shown = true;
    _background.Attach();
    // The order matters: the texts are filled, then moved to their rows, and only then does the
    // highlight read the selected text's position. RefreshNicknames also blanks the slot of an
    // unused number, so UpdateName has to write the default name after it.
    RefreshNicknames();
    ArrangeRows();
    PlaceHighlight(moveRow);
    if (_editing) {
        UpdateName();
    }
}

void ChoosePlayerView::Hide() {
    ViewContainer::Hide();
    DimmedBackground::SetSceneInput(true);
    _shown = false;
    _background.Remove();
}

// Returns the player numbers in the order of the manager's ids, leaving out those without a
// profile or with an empty nickname. The position in this array is the row: with players 1 and 3
// listed, row 2 belongs to number 3.
Util::Array<int> ChoosePlayerView::ListedNumbers() const {
    Util::Array<int> listed;
    ChangePlayerManager* players = ChoosePlayerPlayers();
    if (players == nullptr) {
        return listed;
    }
    const Util::Dictionary<int, Util::String> profiles = players->GetProfiles();
    for (const Util::String& id : players->GetProfileIds()) {
        const int number = ChangePlayerManager::ProfileNumber(Util::String("player_") + id);
        const int found = profiles.FindIndex(number);
        if (found >= 0 && !profiles.ValueAtIndex(found).IsEmpty()) {
            listed.Append(number);
        }
    }
    return listed;
}

bool ChoosePlayerView::IsListed(int index) const {
    return ListedNumbers().FindIndex(index) != -1;
}

// Copies the nicknames into the texts by player number, not by row. Numbers without a profile get
// an empty text, which clears the name of a player just deleted.
void ChoosePlayerView::RefreshNicknames() {
    ChangePlayerManager* players = ChoosePlayerPlayers();
    const Util::Dictionary<int, Util::String> profiles =
        players != nullptr ? players->GetProfiles() : Util::Dictionary<int, Util::String>();
    _slotNicknames.Clear();
    for (int i = 1; i <= _slotCount; i++) {
        const int found = profiles.FindIndex(i);
        const Util::String nickname = found >= 0 ? profiles.ValueAtIndex(found) : Util::String();
        _slotNicknames.Add(i, nickname);
        SlotText(i)->SetText(nickname);
    }
}

// Moves each listed player's text to the next row from the top, so that gaps in the numbers leave
// no gap on screen. With 1 and 3 listed, "nickname_3_text" goes to the position of "nickname_2".
// Texts of unlisted numbers are not moved.
void ChoosePlayerView::ArrangeRows() {
    ChangePlayerManager* players = ChoosePlayerPlayers();
    if (players == nullptr) {
        return;
    }
    const Util::Array<int> listed = ListedNumbers();
    for (int r = 0; r < listed.Size() && r < _slotCount; r++) {
        const Ptr<Element> text = SlotText(listed[r]);
        if (!text.IsValid()) {
            continue;
        }
        const Ptr<Element> row = FindElement(ChoosePlayerSlotName(r + 1, ""));
        text->SetPosition(row.IsValid() ? row->GetPosition() : Math::float2(0.0f, 0.0f));
    }
}

// Puts highlight and caret on the selected player's text. With moveRow the text first goes to the
// row after the listed ones: with two players listed, a new name is typed in row 3. An index
// without a text, such as -1, changes nothing.
void ChoosePlayerView::PlaceHighlight(bool moveRow) {
    const Ptr<Text> text = SlotText(_selectedIndex);
    if (!text.IsValid()) {
        return;
    }
    if (moveRow) {
        const Ptr<Element> row = FindElement(ChoosePlayerSlotName(ListedNumbers().Size() + 1, ""));
        if (row.IsValid()) {
            text->SetPosition(row->GetPosition());
        }
    }
    const Math::float2 position = text->GetPosition();
    // A position of exactly (0, 0) counts as not placed; ArrangeRows assigns it when a row is
    // missing. Highlight and caret then stay where they were.
    if (position.x() == 0.0f && position.y() == 0.0f) {
        return;
    }
    _highlight->SetPosition(position);
    _highlight->SetVisible(true);
    // Positions are centres here: the caret stands on the text's own line.
    _caret->SetPosition(position);
}

void ChoosePlayerView::ClearPieces() {
    _pieceCount = 0;
    _pieces.Clear();
}

void ChoosePlayerView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(UIEvent::MessageId)) {
        OnUIEvent(*message.Cast<UIEvent>());
    }
}

void ChoosePlayerView::OnUIEvent(const UIEvent& event) {
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0 || !event.GetElement().IsValid()) {
        return;
    }
    const Util::String& name = event.GetElement()->GetName();
    // The row number follows the nine characters of "nickname_", so "nickname_2" selects row 2.
    // Rows return before the click sound below, which is for the buttons.
    if (name.FindStringIndex("nickname_", 0) == 0 && name.FindStringIndex("text", 0) < 0) {
        SelectRow(name.ExtractToEnd(9).AsInt());
        return;
    }
    if (name == "new") {
        NewProfile();
    } else if (name == "delete") {
        // There is nothing to delete while a new name is being typed, as that number has no
        // profile yet.
        if (!_editing && _selectedIndex >= 1) {
            ShowDeleteQuestion(true);
        }
    } else if (name == "delete_yes") {
        Delete();
    } else if (name == "delete_no") {
        ShowDeleteQuestion(false);
    } else if (name == "cant_delete_ok") {
        ShowCantDelete(false);
    } else if (name == "ok") {
        Confirm();
        ClearPieces();
    } else if (name == "cancel") {
        Cancel();
        ClearPieces();
    } else {
        return;
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        Ptr<W2DGameFeature::StartEffect> click = W2DGameFeature::StartEffect::Create();
        click->sound = kClickSound;
        sounds->HandleMessage(click.Cast<Messaging::Message>());
    }
}

void ChoosePlayerView::SelectRow(int row) {
    ClearPieces();
    ChangePlayerManager* players = ChoosePlayerPlayers();
    if (players == nullptr) {
        return;
    }
    const Util::Array<int> listed = ListedNumbers();
    if (row < 1 || row > listed.Size()) {
        return;
    }
    // The row clicked is a place in the list, not a player number. With players 1 and 3 listed, a
    // click on row 2 gives listed[1], which is 3.
    const int index = listed[row - 1];
    if (index < 1 || index > _slotCount) {
        return;
    }
    // Picking an existing player abandons the new name: its text is blanked while _selectedIndex
    // still points to it, before the index is overwritten below. A click on the new name's own row
    // never gets here, since that row lies past the listed ones.
    if (_editing) {
        SlotText(_selectedIndex)->SetText(Util::String());
        _name = _defaultName;
        _editing = false;
        _defaultNameShown = false;
    }
    if (SlotText(index)->GetText().IsEmpty()) {
        return;
    }
    _selectedIndex = index;
    PlaceHighlight(false);
}

void ChoosePlayerView::NewProfile() {
    ChangePlayerManager* players = ChoosePlayerPlayers();
    const int index = players != nullptr ? players->GetFreeProfileIndex() : -1;
    if (index != -1) {
        // If entry was already running for another number, its half-typed name would stay visible
        // in the old slot. For the same number UpdateName overwrites the text with the default
        // name.
        if (_editing && index != _selectedIndex) {
            SlotText(_selectedIndex)->SetText(Util::String());
        }
        _selectedIndex = index;
        _nameFull = false;
        _name = _defaultName;
        PlaceHighlight(!IsListed(index));
        _defaultNameShown = true;
        _editing = true;
        UpdateName();
    }
    ClearPieces();
}

// Saves the typed name under the selected number, or makes the selected player current when
// nothing is being typed. The name must be passed on before EndEntry, which empties it.
void ChoosePlayerView::Confirm() {
    if (ChangePlayerManager* players = ChoosePlayerPlayers()) {
        if (_editing) {
            if (_name.IsEmpty()) {
                _name = _defaultName;
            }
            players->CreateProfile(_selectedIndex, _name);
        } else {
            players->SelectProfile(_selectedIndex);
        }
    }
    EndEntry();
}

void ChoosePlayerView::Cancel() {
    ChangePlayerManager* players = ChoosePlayerPlayers();
    // Without a current player there is nothing to go back to, so cancelling acts like "ok": the
    // name being typed is created or the selected player chosen. Confirm ends the entry itself,
    // hence the return.
    if (players != nullptr && players->GetCurrentNickname().IsEmpty()) {
        Confirm();
        return;
    }
    EndEntry();
}

// Leaves the slot's text alone and resets just the entry state. _nameFull stays true until Show or
// NewProfile starts the next entry.
void ChoosePlayerView::EndEntry() {
    _nameFull = true;
    _highlight->SetVisible(false);
    _editing = false;
    _name = Util::String();
    BackToMenu();
}

void ChoosePlayerView::BackToMenu() {
    if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
        Ptr<W2DGameFeature::SetInterface> message = W2DGameFeature::SetInterface::Create();
        message->interface = "MainMenu";
        message->visible = true;
        interfaces->HandleMessage(message.Cast<Messaging::Message>());
    }
}

void ChoosePlayerView::Delete() {
    ChangePlayerManager* players = ChoosePlayerPlayers();
    if (players == nullptr) {
        return;
    }
    const int current = players->GetCurrentProfileIndex();
    // Only a listed player other than the current one is ever deleted.
    if (_selectedIndex == current || _selectedIndex < 1 || _selectedIndex > _slotCount || !IsListed(_selectedIndex)) {
        // Both calls set whether the rows ignore input and the last one wins, so the question is
        // closed first and the rows stay blocked under the notice.
        ShowDeleteQuestion(false);
        ShowCantDelete(true);
        return;
    }
    if (!players->DeleteProfile(_selectedIndex)) {
        ShowDeleteQuestion(false);
        ShowCantDelete(true);
    }
    RefreshNicknames();
    ShowDeleteQuestion(false);
    // The deleted number has no text to highlight any more, so the selection returns to the
    // current player. Rows are arranged again first, because players after the deleted one move
    // up: after deleting 2 of 1, 2 and 3, number 3 stands in row 2.
    _selectedIndex = current;
    ArrangeRows();
    PlaceHighlight(false);
}

void ChoosePlayerView::ShowDeleteQuestion(bool show) {
    for (const char* name : {"are_you_sure", "are_you_sure_text", "delete_no", "delete_yes"}) {
        ChoosePlayerSetVisible(FindElement(name), show);
    }
    // The captions are layered separately from their buttons, which OnActivate puts at
    // kDialogOrder.
    for (const char* name : {"delete_no", "delete_yes"}) {
        const Ptr<Element> button = FindElement(name);
        if (button.IsValid()) {
            ChoosePlayerSetLayer(button->FindChild("text"), kDialogTextOrder);
        }
    }
    SetRowsIgnoreInput(show);
}

void ChoosePlayerView::ShowCantDelete(bool show) {
    for (const char* name : {"cant_delete_ok", "cant_delete_text", "cant_delete"}) {
        ChoosePlayerSetVisible(FindElement(name), show);
        ChoosePlayerSetLayer(FindElement(name), kDialogTextOrder);
    }
    const Ptr<Element> ok = FindElement("cant_delete_ok");
    if (ok.IsValid()) {
        ChoosePlayerSetLayer(ok->FindChild("text"), kDialogButtonTextOrder);
    }
    SetRowsIgnoreInput(show);
}

// Blocks the rows while a dialog is open, so that a click cannot change the selection the dialog
// is about. The rows are found as direct children of the caret's parent and must stay siblings of
// "cursor". Their texts are skipped, as they ignore input permanently.
void ChoosePlayerView::SetRowsIgnoreInput(bool ignore) {
    const Ptr<Element> root = FindElement("cursor").IsValid() ? FindElement("cursor")->GetParent() : Ptr<Element>();
    if (!root.IsValid()) {
        return;
    }
    for (const Ptr<Element>& child : root->GetChildren()) {
        const Util::String& name = child->GetName();
        if (name.FindStringIndex("nickname", 0) >= 0 && name.FindStringIndex("text", 0) < 0) {
            child->SetIgnoreInput(ignore);
        }
    }
}

void ChoosePlayerView::OnFrame() {
    // Runs before the keys are read, so a character typed in this frame moves the caret in the
    // next one.
    UpdateCaret();
    if (_editing) {
        Input::InputServer* input = Input::InputServer::Instance();
        if (input != nullptr && input->GetDefaultKeyboard().IsValid()) {
            const Ptr<Input::Keyboard>& keyboard = input->GetDefaultKeyboard();
            static const int backKey = ChoosePlayerKey("Back");
            static const int returnKey = ChoosePlayerKey("Return");
            const bool back = keyboard->KeyWentUp(backKey);
            const bool enter = keyboard->KeyWentUp(returnKey);
            const Util::String& typed = keyboard->GetCharInput();
            ChangePlayerManager* players = ChoosePlayerPlayers();
            // Only the alphabet's characters are ever taken: control
            // characters typed in the same frame never reach the name.
            Util::String accepted;
            for (int i = 0; i < typed.Length(); i++) {
                if (players != nullptr && players->IsNicknameCharacter(static_cast<unsigned char>(typed[i]))) {
                    accepted.AppendRange(typed.AsCharPtr() + i, 1);
                }
            }
            // The default name acts as a placeholder: the first accepted character replaces it
            // whole, and a first Back clears it whole. In the latter case _name is already empty
            // below, so no further character is dropped.
            if ((back || !accepted.IsEmpty()) && _defaultNameShown) {
                _name = Util::String();
                _defaultNameShown = false;
                _pieces.Clear();
            }
            // Back takes precedence over Return and over characters typed in the same frame, which
            // are then discarded.
            if (back) {
                if (!_name.IsEmpty()) {
                    ChoosePlayerDropLastCharacter(_name);
                    // A shorter name may fit again, so typing is allowed once more and the caret
                    // comes back.
                    _nameFull = false;
                    if (!_pieces.IsEmpty()) {
                        _pieceCount--;
                        _pieces.EraseIndex(_pieces.Size() - 1);
                    }
                }
            } else if (enter) {
                Confirm();
                ClearPieces();
                // Returning here skips UpdateName below. Confirm has emptied _name, and writing it
                // would blank the text of the player just created.
                return;
            } else if (!accepted.IsEmpty()) {
                for (int i = 0; i < accepted.Length() && _pieceCount < _maxPieces && !_nameFull; i++) {
                    // Typed characters arrive as single Windows-1252 bytes while the name is kept
                    // in UTF-8. The byte E9 (é) becomes the two bytes C3 A9, yet counts as one
                    // piece, so _maxPieces limits characters rather than bytes.
                    const Util::String piece = Win32::Win32StringConverter::Windows1252ToUTF8(accepted.ExtractRange(i, 1));
                    Util::String wider = _name;
                    wider += piece;
                    const Ptr<Text> text = SlotText(_selectedIndex);
                    if (FontManager* fonts = FontManager::Instance()) {
                        const Math::float2 position = text->GetPosition();
                        const Math::float2 size = text->GetSize();
                        const Math::float4 extent =
                            fonts->GetTextExtent(position.x(), position.y(), size.x(), size.y(), 0, wider, _nicknameFont);
                        // The lengthened name is measured before it is taken over. If it comes
                        // within kNameMargin of the text's width, the character is dropped, _name
                        // keeps its last fitting value, and typing stops until Back is used.
                        if (size.x() - kNameMargin < extent.z()) {
                            _nameFull = true;
                            break;
                        }
                    }
                    _name = wider;
                    _pieceCount++;
                    _pieces.Append(piece);
                }
            }
        }
        UpdateName();
    }
}

void ChoosePlayerView::UpdateName() {
    const Ptr<Text> text = SlotText(_selectedIndex);
    // The comparison avoids setting an unchanged text, since this is called in every frame of the
    // entry.
    if (text.IsValid() && text->GetText() != _name) {
        text->SetText(_name);
    }
}

void ChoosePlayerView::UpdateCaret() {
    if (!_caret.IsValid()) {
        return;
    }
    if (!_editing) {
        _caret->SetVisible(false);
        _blinkTimer = 0.0f;
        return;
    }
    // A hidden caret is the sign that the row has no room for another character.
    if (_nameFull) {
        _caret->SetVisible(false);
        return;
    }
    const Ptr<Text> text = SlotText(_selectedIndex);
    FontManager* fonts = FontManager::Instance();
    if (text.IsValid() && fonts != nullptr) {
        const Math::float2 position = text->GetPosition();
        const Math::float2 size = text->GetSize();
        // Positions are centres, but the measuring takes a top left corner. A text of 200 by 40
        // centred at (400, 300) gives the box (300, 280, 200, 40).
        const Math::float4 box(position.x() - size.x() * 0.5f, position.y() - size.y() * 0.5f, size.x(), size.y());
        // The text is measured again just when the name or its box has changed; in other frames
        // the stored _caretX is reused.
        if (!_caretMeasured || _caretName != _name || box != _caretBox) {
            const Math::float4 extent =
                fonts->GetTextExtent(box.x(), box.y(), box.z(), box.w(), kChoosePlayerCaretAlign, _name, _nicknameFont);
            // The right end of the text plus half the caret's width, because the caret is placed
            // by its centre. Text starting at 310 and 80 wide, with a caret 4 wide, puts it at
            // 392.
            _caretX = extent.x() + extent.z() + _caret->GetSize().x() * 0.5f;
            _caretName = _name;
            _caretBox = box;
            _caretMeasured = true;
        }
        // The highlight's placing moves the caret too; positions come back
        // from normalised storage, so near is equal.
        const Math::float2 caret = _caret->GetPosition();
        if (caret.x() < _caretX - 0.01f || caret.x() > _caretX + 0.01f) {
            _caret->SetPosition(Math::float2(_caretX, caret.y()));
        }
    }
    // Without a time source the timer stands still and the caret keeps its present visibility
    // instead of blinking.
    _blinkTimer += GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
    if (_blinkTimer >= _blinkPeriod) {
        _caret->SetVisible(!_caret->GetOwnVisible());
        _blinkTimer = 0.0f;
    }
}
