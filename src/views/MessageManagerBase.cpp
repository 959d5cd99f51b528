/*
 * Shows text messages in windows chosen by the text's window type, tracks one of them as current,
 * and darkens the screen around a character while an NPC or Hero line is up. ShowMessage sets the
 * placement and OpenMessageWindow replaces the current message and gives out a number, which
 * callers can test with CanShowMessage. Closing moves _currentNumber past that number and clears
 * the current text. OnFrame drives the fade and the windows. OnSave records the shown message for
 * its level before closing it, and OnLoad shows it again.
 */
#include "views/MessageManagerBase.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "io/IoServer.h"
#include "io/URI.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "ui/BaseTextWindow.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/CloseUpWindow.h"
#include "views/DreamWindow.h"
#include "views/HeroWindow.h"
#include "views/HintWindow.h"
#include "views/NPCWindow.h"
#include "views/TextWindow.h"
#include "views/TutorialWindowBase.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DQuad.h"
#include "w2d/W2DStage.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(MessageManagerBase, "MGMB", Game::Manager);

const char* const MessageManagerBase::kLayoutFile = "windows.xml";

namespace {
// Stands in for an empty field, so each saved record keeps a word in all five places.
const char* const kNotSet = "notset";
// Level, text id, position, tail and category, in this order.
constexpr int kRecordFields = 5;
// The mask's surroundings stop above the button bar.
constexpr float kMaskFrameBottom = 667.0f;
constexpr int32_t kMaskQuadDepth = 50000;

// The field as stored: the record separator would shift every later record.
Util::String StoredField(const Util::String& field) {
    Util::String stored;
    const char* text = field.AsCharPtr();
    for (int i = 0; i < field.Length(); i++) {
        // "a|b" is stored as "ab", and both "" and "|" end up as "notset".
        if (text[i] != '|') {
            stored.AppendRange(text + i, 1);
        }
    }
    return stored.IsEmpty() ? Util::String(kNotSet) : stored;
}

// The window class of a window type; types without one of their own show
// their texts in a plain text window.
Ptr<BaseTextWindow> CreateWindowOfType(const Util::String& type) {
    if (type == "CloseUp") {
        return CloseUpWindow::Create();
    }
    if (type == "Hero") {
        return HeroWindow::Create();
    }
    if (type == "Hint") {
        return HintWindow::Create();
    }
    if (type == "NPC") {
        return NPCWindow::Create();
    }
    if (type == "Dream") {
        return DreamWindow::Create();
    }
    if (type == "Tutorial") {
        return TutorialWindowBase::Create();
    }
    return TextWindow::Create();
}

void SetWorldInputBlocked(bool blocked) {
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetMessageWindowHasMouse(blocked);
    }
}

void SendTo(const Ptr<Game::Entity>& entity, Messaging::Message* message) {
    entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(message));
}
} // namespace

MessageManagerBase::MessageManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MessageManagerBase::~MessageManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

// "NotSet" is the value OpenMessageWindow refuses, so without a texts manager no message opens.
Util::String MessageManagerBase::WindowTypeOf(const Util::Guid& textId) {
    if (!TextsManagerBase::HasInstance()) {
        return Util::String("NotSet");
    }
    return TextsManagerBase::Instance()->GetWindowType(textId);
}

void MessageManagerBase::AddWindow(const Util::String& type, const Ptr<BaseTextWindow>& window) {
    if (!_windows.Contains(type)) {
        _windows.Add(type, window);
    }
}

Ptr<BaseTextWindow> MessageManagerBase::GetWindow(const Util::String& type) const {
    const int index = _windows.FindIndex(type);
    return index == -1 ? Ptr<BaseTextWindow>() : _windows.ValueAtIndex(index);
}

void MessageManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    if (!AcceptsMessage(W2DGameFeature::CloseCinematicWindow::MessageId)) {
        RegisterMessage(W2DGameFeature::CloseCinematicWindow::MessageId);
    }
    CreateWindows();
    for (int i = 0; i < _windows.Size(); i++) {
        _windows.ValueAtIndex(i)->SetDispatcher(Ptr<Messaging::Dispatcher>(this));
    }
    CreateMaskQuads();
}

void MessageManagerBase::CreateWindows() {
    if (!UIManager::HasInstance() || !UIManager::Instance()->IsOpen()) {
        return;
    }
    // A game without message windows still runs; the layout parser would end it.
    const Util::String path = Util::String("export:ui/") + kLayoutFile;
    if (!IO::IoServer::HasInstance() || !IO::IoServer::Instance()->FileExists(IO::URI(path))) {
        Core::Warning("MessageManagerBase::CreateWindows(): no '%s'; messages are not shown\n", path.AsCharPtr());
        return;
    }
    const Util::Array<Ptr<Window>> windows = UIManager::Instance()->LoadWindows(kLayoutFile, true);
    for (int i = 0; i < windows.Size(); i++) {
        const Ptr<Window>& window = windows[i];
        const Util::String& title = window->GetTitle();
        // The title doubles as the window type and the dictionary key, so an untitled or repeated
        // window could not be found by type.
        if (title.IsEmpty() || _windows.Contains(title)) {
            Core::Warning("MessageManagerBase::CreateWindows(): '%s' has a window %s%s%s; it is left out\n",
                          kLayoutFile, title.IsEmpty() ? "without a title" : "titled '", title.AsCharPtr(),
                          title.IsEmpty() ? "" : "' again");
            window->Close();
            continue;
        }
        window->Hide();
        Ptr<BaseTextWindow> textWindow = CreateWindowOfType(title);
        textWindow->SetWindow(window);
        AddWindow(title, textWindow);
        // The entry at the loop's index, which the sorted order need not make
        // this window; OnLoad gives every window its turn.
        if (i < _windows.Size()) {
            _windows.ValueAtIndex(i)->OnLoad();
        }
    }
}

// Returns the message's number, or -1 when it is not shown. Placement, tail and category go to the
// window before it opens, and copies stay in the manager for SaveShownMessages.
int32_t MessageManagerBase::ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                                        const Util::String& category) {
    if (textId == _currentTextId) {
        return -1;
    }
    const Ptr<BaseTextWindow> window = GetWindow(WindowTypeOf(textId));
    if (!window) {
        return -1;
    }
    window->SetCornerName(tail);
    window->SetPlacement(x, y);
    window->SetCategory(category);
    _category = category;
    _x = x;
    _y = y;
    _tail = tail;
    return OpenMessageWindow(textId, 0.0f);
}

int32_t MessageManagerBase::OpenMessageWindow(const Util::Guid& textId, float delaySec) {
    if (textId == _currentTextId || _currentType == "Tutorial") {
        return -1;
    }
    const Util::String type = WindowTypeOf(textId);
    if (type.IsEmpty() || type == "NotSet") {
        return -1;
    }
    const Ptr<BaseTextWindow> window = GetWindow(type);
    if (!window) {
        return -1;
    }
    // The texts manager exists here: without one, WindowTypeOf would have given "NotSet" and the
    // call would have ended above.
    const Util::String text = TextsManagerBase::Instance()->GetText(textId);
    _messageCounter++;
    const int32_t number = _messageCounter;
    // A close-up window stays open beside the new message.
    if (_currentNumber != -1 && _currentType != "CloseUp") {
        // Closing clears the current text and type and raises _currentNumber, so the new values
        // must be set after it. If message 4 is up and this is number 5, the close makes it 5, and
        // the assignment below sets 5 again.
        CloseWindowOfText(_currentTextId);
    }
    _currentTextId = textId;
    _currentType = type;
    const bool character = type == "NPC" || type == "Hero";
    _maskFadingIn = character;
    _maskFadingOut = !character;
    _currentNumber = number;
    window->ShowText(text, delaySec);
    // These two types close again as soon as they are shown. Closing the open window moves
    // _currentNumber one past the number returned, so CanShowMessage is true for it at once.
    if (_currentType == "Grimoire" || _currentType == "Diary") {
        CloseWindowByType(_currentType);
    }
    const Ptr<Game::Entity> mask = FindCharacterMask();
    if (!mask) {
        _maskFadingIn = false;
        _maskFadingOut = true;
    } else {
        // Sent for other types too: their fade-out ends in HideMask, which hides the entity again.
        SendTo(mask, Actions::SetVisible::Create());
        PlaceMaskQuads(mask);
    }
    return number;
}

// True before any message, and once the current number has passed the given one: message 5 is up
// with 5, and its close makes that 6.
bool MessageManagerBase::CanShowMessage(int32_t number) const {
    return _currentNumber == -1 || _currentNumber > number;
}

void MessageManagerBase::CloseWindowOfText(const Util::Guid& textId) {
    if (textId.IsValid()) {
        CloseWindowByType(WindowTypeOf(textId));
    }
}

void MessageManagerBase::CloseWindowByType(const Util::String& type) {
    const Ptr<BaseTextWindow> window = GetWindow(type);
    if (!window || !window->GetWindow() || !window->GetWindow()->IsOpen()) {
        return;
    }
    // Hide may only start an animation, as a hero window's does, so the window can still be moving
    // while the manager already counts the message as closed.
    window->Hide();
    _currentNumber++;
    _currentTextId = Util::Guid();
    _currentType = Util::String();
    SetWorldInputBlocked(false);
    _maskFadingOut = true;
    _maskFadingIn = false;
}

// Goes by the current type and uses HideNow, so no slide-out is left running when the level is
// saved.
void MessageManagerBase::CloseShownWindowAtOnce() {
    const Ptr<BaseTextWindow> window = GetWindow(_currentType);
    if (!window || !window->GetWindow() || !window->GetWindow()->IsOpen()) {
        return;
    }
    window->HideNow();
    _currentNumber++;
    _currentTextId = Util::Guid();
    _currentType = Util::String();
    _category = Util::String();
    SetWorldInputBlocked(false);
    _maskFadingOut = true;
    _maskFadingIn = false;
}

void MessageManagerBase::CloseCurrentWindow() {
    CloseWindowOfText(_currentTextId);
}

void MessageManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(UIEvent::MessageId)) {
        const UIEvent* event = static_cast<const UIEvent*>(message.Get());
        if (event->GetElement() && event->GetElement()->GetName() == "closeButton" &&
            event->GetType() == UIEvent::kButtonDown && event->GetButton() == 0) {
            // The window that owns the button is told first; after the loop the current message is
            // closed, whichever window the button belonged to.
            for (int i = 0; i < _windows.Size(); i++) {
                const Ptr<BaseTextWindow>& window = _windows.ValueAtIndex(i);
                if (window->GetWindow() && window->GetWindow() == event->GetElement()->GetWindow()) {
                    window->OnCloseButton();
                }
            }
            CloseWindowOfText(_currentTextId);
            // The number moves on even if the close above found no open window, so a caller
            // testing it is not left waiting. After a real close it goes from 5 to 7 in all.
            _currentNumber++;
            _currentTextId = Util::Guid();
        }
    } else if (message->CheckId(W2DGameFeature::CloseCinematicWindow::MessageId)) {
        CloseWindowByType("Cinematic");
    } else if (message->CheckId(W2DGameFeature::CloseTutor::MessageId)) {
        CloseWindowByType("Tutorial");
    }
}

// Returns true when a message window takes the mouse. Inside is given fractions of the screen, so
// a mouse at 512, 384 becomes 0.5, 0.5.
bool MessageManagerBase::HandleMouse(const Math::float2& mouse, bool click) {
    // The mouse comes in virtual-screen pixels whatever the display mode.
    const Math::float2 point(mouse.x() / 1024.0f, mouse.y() / 768.0f);
    for (int i = 0; i < _windows.Size(); i++) {
        const Ptr<BaseTextWindow>& window = _windows.ValueAtIndex(i);
        if (window->GetWindow() && window->GetWindow()->Inside(point) && window->CanClose()) {
            const Util::String& title = window->GetTitle();
            // These three types ignore a click inside them, but the click still counts as taken.
            if (click && title != "Cinematic" && title != "CloseUp" && title != "Tutorial") {
                CloseWindowOfText(_currentTextId);
            }
            return true;
        }
    }
    // A click outside every closable window closes the current message if that one may be closed.
    // For NPC and Hero lines the click counts as taken; for other types the result is false, which
    // leaves it to the caller.
    if (click && _currentType != "Tutorial") {
        const Ptr<BaseTextWindow> current = GetWindow(_currentType);
        if (current && current->CanClose()) {
            // Copied because the close clears _currentType.
            const Util::String type = _currentType;
            CloseWindowOfText(_currentTextId);
            return type == "NPC" || type == "Hero";
        }
    }
    return false;
}

Ptr<Game::Entity> MessageManagerBase::FindCharacterMask() {
    if (!EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, Util::String("character_mask")),
                                                      false);
}

// Makes four transparent quads for the sides of the mask; they get their real place and size in
// PlaceMaskQuads when a message opens. OnDeactivate empties the dictionary, so the four keys are
// new at each activation.
void MessageManagerBase::CreateMaskQuads() {
    DropMaskQuads();
    const char* const sides[] = {"left", "right", "top", "bottom"};
    for (const char* side : sides) {
        Ptr<W2D::W2DQuad> quad = W2D::W2DQuad::Create();
        quad->colour = Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        quad->position = Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
        quad->size = Math::float4(1024.0f, 768.0f, 0.0f, 1.0f);
        quad->depth = kMaskQuadDepth;
        _maskQuads.Add(Util::String(side), quad);
    }
}

void MessageManagerBase::PlaceMaskQuads(const Ptr<Game::Entity>& mask) {
    if (_maskQuads.IsEmpty()) {
        return;
    }
    // Row 3 of the transform holds the position. Without either attribute the mask has no size and
    // lies at 0, 0, and the right quad alone covers the frame.
    const Math::float4 at = mask->HasAttr(Attr::Transform) ? mask->GetMatrix44(Attr::Transform).row(3)
                                                           : Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    const Math::float4 size =
        mask->HasAttr(Attr::NormalSize) ? mask->GetFloat4(Attr::NormalSize) : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    const auto place = [this](const char* side, float x, float y, float w, float h) {
        const Ptr<W2D::W2DQuad>& quad = _maskQuads[Util::String(side)];
        quad->position = Math::float4(x, y, 0.0f, 1.0f);
        quad->size = Math::float4(w, h, 0.0f, 1.0f);
        quad->changed = true;
    };
    // For a mask at 300, 200 of 400 by 300 pixels: left is 300 wide, right starts at 700, top is
    // 400 by 200, and bottom starts at 500 with height 667 - 200 - 300 = 167.
    place("left", 0.0f, 0.0f, at.x(), kMaskFrameBottom);
    place("right", at.x() + size.x(), 0.0f, 1024.0f, kMaskFrameBottom);
    place("top", at.x(), 0.0f, size.x(), at.y());
    // From the mask's lower edge down to the frame's bottom, not past it.
    place("bottom", at.x(), at.y() + size.y(), size.x(), kMaskFrameBottom - at.y() - size.y());
}

void MessageManagerBase::ColourMask(const Math::float4& colour) {
    for (int i = 0; i < _maskQuads.Size(); i++) {
        _maskQuads.ValueAtIndex(i)->colour = colour;
        _maskQuads.ValueAtIndex(i)->changed = true;
    }
    if (const Ptr<Game::Entity> mask = FindCharacterMask()) {
        Ptr<W2DGraphicsFeature::SetColour> message = W2DGraphicsFeature::SetColour::Create();
        message->colour = colour;
        SendTo(mask, message.Get());
    }
}

// Takes the quads off their stage but keeps them in the dictionary, ready to be placed again; one
// that is on no stage is skipped.
void MessageManagerBase::DropMaskQuads() {
    for (int i = 0; i < _maskQuads.Size(); i++) {
        const Ptr<W2D::W2DQuad>& quad = _maskQuads.ValueAtIndex(i);
        if (quad->GetStage()) {
            quad->GetStage()->RemoveEntity(Ptr<W2D::W2DEntity>(quad.Get()));
        }
    }
}

// Moves _maskTime between 0 and _maskDuration and derives the alpha from it: halfway through, it
// is half of kMaskAlpha. Without a time source the step is 0 and the fade stands still.
void MessageManagerBase::UpdateCharacterMask() {
    const float dt = GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime())
                                                   : 0.0f;
    if (_maskFadingIn) {
        _maskTime = std::min(_maskTime + dt, _maskDuration);
        ColourMask(Math::float4(0.0f, 0.0f, 0.0f, kMaskAlpha * _maskTime / _maskDuration));
        // The equality is exact because std::min returns _maskDuration itself once it is reached.
        if (_maskTime == _maskDuration) {
            _maskFadingIn = false;
        }
    }
    // Runs the same time backwards, so a fade-in cut off after 0.1 seconds is gone again after 0.1
    // seconds.
    if (_maskFadingOut) {
        _maskTime = std::max(_maskTime - dt, 0.0f);
        ColourMask(Math::float4(0.0f, 0.0f, 0.0f, kMaskAlpha * _maskTime / _maskDuration));
        if (_maskTime == 0.0f) {
            HideMask();
        }
    }
}

void MessageManagerBase::HideMask() {
    _maskFadingOut = false;
    _maskTime = 0.0f;
    ColourMask(Math::float4(1.0f, 1.0f, 1.0f, 0.0f));
    if (const Ptr<Game::Entity> mask = FindCharacterMask()) {
        SendTo(mask, Actions::SetHidden::Create());
    }
    DropMaskQuads();
}

void MessageManagerBase::OnFrame() {
    UpdateCharacterMask();
    // Starts with the first message and goes on after closing, since a window sliding out still
    // needs updates.
    if (_currentNumber != -1) {
        for (int i = 0; i < _windows.Size(); i++) {
            _windows.ValueAtIndex(i)->Update();
        }
    }
    Game::Manager::OnFrame();
}

void MessageManagerBase::OnDeactivate() {
    Game::Manager::OnDeactivate();
    _savedMessages.Clear();
    for (int i = 0; i < _windows.Size(); i++) {
        _windows.ValueAtIndex(i)->Close();
    }
    _windows.Clear();
    // The quads must leave their stage while the dictionary still lists them.
    DropMaskQuads();
    _maskQuads.Clear();
}

void MessageManagerBase::OnReset() {
    _savedMessages.Clear();
}

// Joins one record after another, each field followed by a separator. Level "cave" with text id G
// at 100, 50, tail "left" and no category gives "cave|G|100.000000,50.000000|left|notset|".
Util::String MessageManagerBase::FormatShownMessages(
    const Util::Dictionary<Util::String, Util::Array<Util::String>>& records) {
    Util::String text;
    for (int i = 0; i < records.Size(); i++) {
        const Util::Array<Util::String>& record = records.ValueAtIndex(i);
        // The level is the key, so the array holds the other four fields. A record with a wrong
        // count or a bad text id is left out whole, which keeps the groups of five intact.
        if (records.KeyAtIndex(i).IsEmpty() || record.Size() != kRecordFields - 1 ||
            !Util::Guid::FromStringStatic(record[0]).IsValid()) {
            continue;
        }
        text.Append(StoredField(records.KeyAtIndex(i)));
        text.Append("|");
        for (const Util::String& field : record) {
            text.Append(StoredField(field));
            text.Append("|");
        }
    }
    return text;
}

Util::Dictionary<Util::String, Util::Array<Util::String>> MessageManagerBase::ParseShownMessages(
    const Util::String& text) {
    Util::Dictionary<Util::String, Util::Array<Util::String>> records;
    const Util::Array<Util::String> tokens = text.Tokenize("|", ' ');
    // Steps by whole records: 12 tokens give records at 0 and 5, and the last two tokens are
    // dropped because 10 + 5 exceeds 12.
    for (int first = 0; first + kRecordFields <= tokens.Size(); first += kRecordFields) {
        const Util::String& level = tokens[first];
        if (level.IsEmpty() || level == kNotSet || !Util::Guid::FromStringStatic(tokens[first + 1]).IsValid()) {
            continue;
        }
        Util::Array<Util::String> record;
        for (int field = 1; field < kRecordFields; field++) {
            record.Append(tokens[first + field]);
        }
        if (records.Contains(level)) {
            records[level] = record;
        } else {
            records.Add(level, record);
        }
    }
    return records;
}

void MessageManagerBase::SaveShownMessages() {
    if (_currentTextId.IsValid()) {
        Util::String position;
        position.Format("%.6f,%.6f", _x, _y);
        Util::Array<Util::String> record;
        record.Append(_currentTextId.AsString());
        record.Append(position);
        record.Append(_tail);
        record.Append(_category);
        const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
        if (_savedMessages.Contains(level)) {
            _savedMessages[level] = record;
        } else {
            _savedMessages.Add(level, record);
        }
    }
    // Written even with nothing shown, so a record removed by OnLoad also leaves the attribute.
    if (GlobalAttrsManager* globals = GlobalAttrsManager::Instance()) {
        globals->SetString(Attr::CurrentShowingMessageId, FormatShownMessages(_savedMessages));
    }
}

void MessageManagerBase::LoadShownMessages() {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (globals != nullptr && globals->attributes.HasAttr(Attr::CurrentShowingMessageId)) {
        _savedMessages = ParseShownMessages(globals->attributes.GetAttr(Attr::CurrentShowingMessageId).GetString());
    }
}

void MessageManagerBase::OnSave() {
    for (int i = 0; i < _windows.Size(); i++) {
        _windows.ValueAtIndex(i)->OnSave();
    }
    // Must come before the close below, which clears the text id the record is made from.
    SaveShownMessages();
    // Closed without its animation; the records stay until the next load
    // reads them back, so a second save keeps the other levels' messages.
    CloseShownWindowAtOnce();
    // The in-game menu stops the game time and with it the fade: a quit from
    // it would keep the veil of a closed line in the saved level for good,
    // and a shown line fades it in again when the level is loaded.
    if (_maskFadingOut || _maskFadingIn) {
        // HideMask clears the fade-out flag but not this one, and a flag left set would start the
        // fade anew in the next frame.
        _maskFadingIn = false;
        HideMask();
    }
    Game::Manager::OnSave();
}

void MessageManagerBase::OnLoad() {
    _savedMessages.Clear();
    LoadShownMessages();
    for (int i = 0; i < _windows.Size(); i++) {
        _windows.ValueAtIndex(i)->OnLoad();
    }
    // Closing clears the current text; otherwise ShowMessage would take the saved text as already
    // up and refuse it.
    CloseCurrentWindow();
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    const int index = _savedMessages.FindIndex(level);
    if (index != -1) {
        // A copy, since the entry is erased next. ParseShownMessages guarantees the four fields
        // read below.
        const Util::Array<Util::String> record = _savedMessages.ValueAtIndex(index);
        // Removed so that a message closed before the next save is not written out again.
        _savedMessages.EraseAtIndex(index);
        float x = 0.0f;
        float y = 0.0f;
        // An unset position, or one with fewer than two numbers, leaves 0, 0.
        if (record[1] != kNotSet) {
            const Util::Array<Util::String> numbers = record[1].Tokenize(", \t", '"');
            if (numbers.Size() >= 2) {
                x = numbers[0].AsFloat();
                y = numbers[1].AsFloat();
            }
        }
        const Util::String category = record[3] == kNotSet ? Util::String() : record[3];
        ShowMessage(Util::Guid::FromStringStatic(record[0]), x, y, record[2], category);
    }
    Game::Manager::OnLoad();
}
