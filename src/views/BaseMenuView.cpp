/*
 * Runs the main menu's panel: it turns presses on named elements into level changes, interface
 * switches and window swaps. OnActivate looks the elements up in the attached windows and keeps
 * them; OnLoad and Show then fit buttons, welcome line and notices to the previous level, the
 * finished flag and the current nickname. UI events arrive through HandleMessage and end in
 * OnUIEvent. Two flags steer the screen: _gameFinished withdraws play and resume, and _noticeShown
 * holds back the menu and the player chooser until the queued notices are read. OnDeactivate
 * closes the windows.
 */
#include "views/BaseMenuView.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "game/ApplicationSeams.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "game/PlayerFiles.h"
#include "io/MessagePath.h"
#include "managers/ChangePlayerManager.h"
#include "managers/ConfigManager.h"
#include "managers/FontManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "managers/TextsManagerBase.h"
#include "ui/AnimatedBlendingLabel.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Text.h"
#include "ui/UIEvent.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"

#include <vector>

CORVANE_IMPLEMENT_CLASS(BaseMenuView, "BMVI", ViewManager);

namespace {

constexpr float kBaseMenuViewScreenWidth = 1024.0f;
constexpr float kBaseMenuViewScreenHeight = 768.0f;
constexpr float kBaseMenuViewBlendingTime = 1.0f;
// A box no line fills: a measure of one line as it is.
constexpr float kBaseMenuViewUnbounded = 100000.0f;
// A path takes at most this many of the notice's lines, the words around it
// the others.
constexpr int kBaseMenuViewPathLines = 5;

// A null window gives a null element, so callers test the result instead of the window.
Ptr<Element> BaseMenuViewRoot(const Ptr<Window>& window) {
    return window.IsValid() ? window->GetRootCanvas().Cast<Element>() : Ptr<Element>();
}

// The element the menu cannot work without: fatal, naming it, when absent or
// not of the class the menu drives.
Ptr<Element> BaseMenuViewRequire(const Ptr<Window>& window, const char* name, const Core::Rtti& rtti) {
    const Ptr<Element> root = BaseMenuViewRoot(window);
    const Ptr<Element> element = root.IsValid() ? root->FindChild(name) : Ptr<Element>();
    if (!element.IsValid() || !element->IsA(rtti)) {
        Core::Error("BaseMenuView: the layout's window '%s' has no %s '%s'!", window->GetTitle().AsCharPtr(),
                    rtti.GetName().AsCharPtr(), name);
    }
    return element;
}

// Both flags change together: a hidden button is disabled as well, and CloseButtonGap can tell
// from visibility alone whether a button is offered.
void BaseMenuViewSetShown(const Ptr<Button>& button, bool shown) {
    button->SetVisible(shown);
    button->SetEnabled(shown);
}

// The message goes straight to the manager's HandleMessage; without a manager the request is
// dropped.
void BaseMenuViewSendInterface(const char* name) {
    if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
        Ptr<W2DGameFeature::SetInterface> message = W2DGameFeature::SetInterface::Create();
        message->interface = name;
        message->visible = true;
        interfaces->HandleMessage(message.Cast<Messaging::Message>());
    }
}

// The font breaks lines at spaces only, so a long path would stand out of
// the text's box on one line: it is broken after a '/' wherever the next
// part would not fit (quoted, with a comma after it), and a folder's name
// wider than the box where the box is full, never inside a character. A path
// over more lines than the notice has room for keeps its beginning and its
// end, as messages name such paths.
Util::String BaseMenuViewBreakPath(const Util::String& path, const Text& text) {
    // Without a font manager nothing can be measured, so the path goes back unbroken.
    FontManager* fonts = FontManager::Instance();
    if (fonts == nullptr) {
        return path;
    }
    // The quotes and the comma are measured with every candidate line, since any line may turn out
    // to be the first or the last; a line in the middle may therefore end slightly earlier than it
    // had to.
    const auto fits = [&](const Util::String& line) {
        const Util::String quoted = "'" + line + "',";
        return fonts->GetTextExtent(0.0f, 0.0f, kBaseMenuViewUnbounded, kBaseMenuViewUnbounded, 0, quoted,
                                    text.GetFontName())
                   .z() <= text.GetSize().x();
    };
    // Starts with one empty line, so back() is valid from the first part on, and an empty path
    // yields an empty string.
    std::vector<Util::String> lines(1);
    const auto add = [&](const Util::String& part) {
        // A new line is opened only after a line that holds something. A piece too wide on its own
        // thus still lands on the empty line, and no blank line is left before it.
        if (!lines.back().IsEmpty() && !fits(lines.back() + part)) {
            lines.emplace_back();
        }
        lines.back().Append(part);
    };
    int start = 0;
    for (int i = 0; i < path.Length(); i++) {
        // A part ends after a '/' or at the path's last character: "a/bc" gives "a/" and "bc".
        if (path[i] != '/' && i + 1 < path.Length()) {
            continue;
        }
        const Util::String part = path.ExtractRange(start, i + 1 - start);
        start = i + 1;
        // A part that fits on a line of its own stays whole; add decides whether it joins the
        // current line or opens the next.
        if (fits(part) || fits(lines.back() + part)) {
            add(part);
            continue;
        }
        // Too wide for a whole line: the part is added character by character, which first fills
        // up the current line and then breaks wherever the box is full.
        for (int c = 0; c < part.Length();) {
            int end = c + 1;
            // In UTF-8 the bytes after a character's first have 10 as their top bits. They are
            // taken along, so a character of the two bytes C3 A9 is added as one piece and not
            // split over two lines.
            while (end < part.Length() && (static_cast<unsigned char>(part[end]) & 0xC0) == 0x80) {
                end++;
            }
            add(part.ExtractRange(c, end - c));
            c = end;
        }
    }
    // With room for 5 lines, kept is 2. Of 7 lines, 0 and 1 stay, 2 to 4 are cut, and 5 and 6
    // stay; the gap line put in at index 2 brings the total back to 5. The cut length has to be
    // summed before the lines are erased.
    if (static_cast<int>(lines.size()) > kBaseMenuViewPathLines) {
        const int kept = kBaseMenuViewPathLines / 2;
        int cut = 0;
        for (size_t i = kept; i < lines.size() - kept; i++) {
            cut += lines[i].Length();
        }
        lines.erase(lines.begin() + kept, lines.end() - kept);
        lines.insert(lines.begin() + kept, IO::MessagePath::Gap(cut));
    }
    Util::String broken;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0) {
            broken.Append("\n");
        }
        broken.Append(lines[i]);
    }
    return broken;
}

void BaseMenuViewSetNextLevel(const Util::String& level) {
    if (BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance()) {
        unit->SetNextLevel(level);
    }
}

} // namespace

BaseMenuView::BaseMenuView() = default;

BaseMenuView::~BaseMenuView() = default;

// The result is a reference into _windows: it holds until that array changes, as it does when
// OnDeactivate clears it. The size is tested before the element, so too short a list is reported
// and not read.
const Ptr<Window>& BaseMenuView::MenuWindow(int index) const {
    if (index >= _windows.Size() || !_windows[index].IsValid()) {
        Core::Error("BaseMenuView: no window '%s'!", index == 0 ? kMenuWindow : kExitWindow);
    }
    return _windows[index];
}

void BaseMenuView::OnActivate() {
    Game::Manager::OnActivate();
    // Both windows are demanded before anything is built on them. The exit question is hidden at
    // once, so the panel opens on the menu.
    const Ptr<Window>& menu = MenuWindow(0);
    MenuWindow(1)->Hide();

    _changeProfileText = BaseMenuViewRequire(menu, "change_profile", Text::RTTI).Cast<Text>();
    // The hover text is a second Text with the label's words, place, size and alignment in dark
    // red. OnUIEvent shows one of the two and hides the other; ApplyFonts later gives this one its
    // own font and shifts it to match.
    _changeProfileHighlight = Text::Create();
    _changeProfileHighlight->SetName("change_profile_highlight");
    _changeProfileHighlight->SetText(_changeProfileText->GetText());
    _changeProfileHighlight->SetFontName(_changeProfileText->GetFontName());
    _changeProfileHighlight->SetPosition(_changeProfileText->GetPosition());
    _changeProfileHighlight->SetSize(_changeProfileText->GetSize());
    _changeProfileHighlight->SetColor(Math::float4(0.5f, 0.0f, 0.0f, 1.0f));
    _changeProfileHighlight->SetAlign(_changeProfileText->GetAlign());
    _changeProfileHighlight->SetVisible(false);
    _changeProfileHighlight->SetLayer(kHighlightOrder);
    // The highlight lies over the text it replaces: the text keeps the mouse.
    _changeProfileHighlight->SetIgnoreInput(true);
    BaseMenuViewRoot(menu)->AttachChild(_changeProfileHighlight.Cast<Element>());

    _playButton = BaseMenuViewRequire(menu, "play", Button::RTTI).Cast<Button>();
    _resumeButton = BaseMenuViewRequire(menu, "resume", Button::RTTI).Cast<Button>();
    // Play and resume exclude each other; resume stays hidden until UpdateButtons has looked at
    // the previous level.
    _resumeButton->SetVisible(false);
    // The row play stands in, one button step high; what lies above it
    // (the welcome line) closes the gap when neither play nor resume is
    // offered, and the buttons keep their places.
    _aboveButtons.Clear();
    // The smallest distance from play to a button below it becomes the step. With play at y 300
    // and buttons at 340 and 380 it is 40; a button at play's own height does not count. With no
    // button below, the step stays 0 and nothing will move.
    _buttonRowStep = 0.0f;
    const Ptr<Element> menuRoot = BaseMenuViewRoot(menu);
    const float playY = _playButton->GetPosition().y();
    for (const Ptr<Element>& child : menuRoot->GetChildren()) {
        const float y = child->GetPosition().y();
        if (y < playY) {
            // The place is stored with the element, so CloseButtonGap can work from the layout's
            // position however often it runs.
            _aboveButtons.Append(PlacedElement{child, child->GetPosition()});
        } else if (child->IsA(Button::RTTI) && y > playY && (_buttonRowStep == 0.0f || y - playY < _buttonRowStep)) {
            _buttonRowStep = y - playY;
        }
    }

    // Starts from an empty string, so a second activation does not lengthen the prefix. Without a
    // texts manager only the ", " remains.
    _welcomePrefix = Util::String();
    if (TextsManagerBase* texts = TextsManagerBase::Instance()) {
        _welcomePrefix = texts->GetText(Util::Guid::FromStringStatic(kWelcomeTextId));
    }
    _welcomePrefix += ", ";
    _welcomeText = BaseMenuViewRequire(menu, "welcome_player", Text::RTTI).Cast<Text>();
    _exitWindow = MenuWindow(1);
    BuildExitLabels();
    // The notice window is optional. Once attached, its text and button are demanded here, because
    // ShowNextNotice uses the text without a test and the player could not leave the notice
    // without the button.
    if (_windows.Size() > 2 && _windows[2].IsValid()) {
        _noticeWindow = _windows[2];
        BaseMenuViewRequire(_noticeWindow, "notice_text", Text::RTTI);
        BaseMenuViewRequire(_noticeWindow, "notice_ok", Button::RTTI);
        _noticeWindow->Hide();
    }
}

bool BaseMenuView::ShowNextNotice() {
    // Leaves before TakeNotices, so without a window to show them the filed notices are not taken.
    if (!_noticeWindow.IsValid()) {
        return false;
    }
    // Newly filed notices join the end of the view's own queue. One is shown per call; the others
    // wait there for the next "notice_ok".
    _notices.AppendArray(PlayerFiles::TakeNotices());
    if (_notices.IsEmpty()) {
        return false;
    }
    // A copy, not a reference: the entry is erased from the queue before its folder is used.
    const PlayerFiles::Filed filed = _notices[0];
    _notices.EraseIndex(0);
    const Ptr<Text> text = BaseMenuViewRoot(_noticeWindow)->FindChild("notice_text").Cast<Text>();
    switch (filed.notice) {
    case PlayerFiles::Notice::DamagedWorld: text->ShowTextOf(kDamagedWorldTextId); break;
    case PlayerFiles::Notice::OldWorld: text->ShowTextOf(kOldWorldTextId); break;
    case PlayerFiles::Notice::DamagedProfile: text->ShowTextOf(kDamagedProfileTextId); break;
    // The one text with a gap to fill. It is shown first, then read back as a template, and "%s"
    // is replaced by the folder, broken to the width and font of this very text element.
    case PlayerFiles::Notice::PassedOver: {
        text->ShowTextOf(kPassedOverTextId);
        Util::String words = text->GetText();
        words.SubstituteString("%s", BaseMenuViewBreakPath(filed.folder, *text));
        text->SetText(words);
        break;
    }
    }
    // Alone on screen: the menu's buttons wait until it is read.
    _windows[0]->Hide();
    _windows[1]->Hide();
    _noticeWindow->Show();
    _noticeShown = true;
    return true;
}

void BaseMenuView::BuildExitLabels() {
    const Ptr<Element> exitRoot = BaseMenuViewRoot(_exitWindow);
    // A layout without "label_1_1" has no blending labels, and the exit window stays as it is.
    if (!exitRoot.IsValid() || !exitRoot->FindChild("label_1_1").IsValid()) {
        return;
    }
    // Label 3, for example, blends between the elements "label_3_1" and "label_3_2"; a frame the
    // layout lacks is left out.
    for (int i = 1; i <= kExitLabelCount; i++) {
        Ptr<AnimatedBlendingLabel> label = AnimatedBlendingLabel::Create();
        for (int j = 1; j <= 2; j++) {
            Util::String name;
            name.Format("label_%d_%d", i, j);
            const Ptr<Element> frame = exitRoot->FindChild(name);
            if (frame.IsValid()) {
                label->AddChild(frame);
            }
        }
        label->SetCycled(true);
        // The four labels stand still for 3, 4, 5 and 6 time units, so they do not all change in
        // step.
        label->SetStaticShowTime(static_cast<float>(i + 2));
        label->SetBlendingTime(kBaseMenuViewBlendingTime);
        label->Play();
        exitRoot->AttachChild(label.Cast<Element>());
        // Kept so that OnDeactivate can take the label off the window's root again.
        _exitLabels.Append(label);
    }
}

void BaseMenuView::OnDeactivate() {
    // The labels were added by this view and not by the layout, so they come off while _exitWindow
    // still leads to their root. The parent test skips a label that no longer hangs there.
    const Ptr<Element> exitRoot = BaseMenuViewRoot(_exitWindow);
    for (const Ptr<AnimatedBlendingLabel>& label : _exitLabels) {
        if (exitRoot.IsValid() && label->GetParent() == exitRoot) {
            exitRoot->RemoveChild(label.Cast<Element>());
        }
    }
    _exitLabels.Clear();
    for (int i = _windows.Size() - 1; i >= 0; i--) {
        if (_windows[i].IsValid() && _windows[i]->IsOpen()) {
            _windows[i]->Close();
        }
    }
    // The elements belong to the windows just closed, so every kept pointer is dropped with them.
    // _notices is left alone: notices taken but not yet shown come up after the next activation.
    _windows.Clear();
    _playButton = nullptr;
    _resumeButton = nullptr;
    _aboveButtons.Clear();
    _welcomeText = nullptr;
    _exitWindow = nullptr;
    _noticeWindow = nullptr;
    _noticeShown = false;
    _changeProfileText = nullptr;
    _changeProfileHighlight = nullptr;
    ViewManager::OnDeactivate();
}

void BaseMenuView::Show() {
    ViewManager::Show();
    // After the base has shown the view, the exit question is hidden again, and so is a notice
    // window with nothing to tell.
    if (_windows.Size() > 1) {
        _windows[1]->Hide();
    }
    if (_noticeWindow.IsValid() && !_noticeShown) {
        _noticeWindow->Hide();
    }
    // This comes before UpdateWelcome, which opens the chooser only while no notice is up. A
    // notice already on screen is not replaced by the next one; only the menu behind it is hidden.
    if (!_noticeShown) {
        ShowNextNotice();
    } else {
        _windows[0]->Hide();
    }
    // The global attribute carries the finished state beyond this view. If it is missing,
    // _gameFinished keeps its value.
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (globals != nullptr && globals->attributes.HasAttr(Attr::FinishGame)) {
        _gameFinished = globals->attributes.GetAttr(Attr::FinishGame).GetBool();
    }
    // Show only withdraws the buttons of a finished game; choosing between play and resume is left
    // to UpdateButtons in OnLoad.
    if (_gameFinished && _playButton.IsValid()) {
        BaseMenuViewSetShown(_playButton, false);
        BaseMenuViewSetShown(_resumeButton, false);
        CloseButtonGap();
    }
    UpdateWelcome();
    // Show runs many times, but the message must be registered once.
    if (!AcceptsMessage(W2DGameFeature::SetMenu::MessageId)) {
        RegisterMessage(W2DGameFeature::SetMenu::MessageId);
    }
}

void BaseMenuView::OnLoad() {
    if (_windows.Size() > 1) {
        _windows[1]->Hide();
    }
    if (!_noticeShown) {
        ShowNextNotice();
    }
    // The fonts are set once, at the first load after activation has found the elements;
    // ApplyFonts uses them without a test.
    if (_welcomeText.IsValid() && !_fontsApplied) {
        ApplyFonts();
    }
    UpdateButtons();
    UpdateWelcome();
}

// Only the view's flag is cleared. If the global FinishGame attribute is still set, the next Show
// reads it back.
void BaseMenuView::OnReset() {
    _gameFinished = false;
}

void BaseMenuView::ApplyFonts() {
    // The built-in fonts stand unless the configuration's "default" section names others, each on
    // its own.
    Util::String welcomeFont = kDefaultWelcomeFont;
    _changeProfileFont = kDefaultChangeProfileFont;
    if (ConfigManager* config = ConfigManager::Instance()) {
        if (config->HasAttr("default", "welcome_font")) {
            welcomeFont = config->GetString("default", "welcome_font");
        }
        if (config->HasAttr("default", "change_player_font")) {
            _changeProfileFont = config->GetString("default", "change_player_font");
        }
    }
    _welcomeText->SetFontName(welcomeFont);
    float ownWidth = 0.0f;
    float highlightWidth = 0.0f;
    if (FontManager* fonts = FontManager::Instance()) {
        // The same words are measured in both fonts. The label keeps its own font; only the
        // highlight gets the new one.
        const Util::String& text = _changeProfileText->GetText();
        ownWidth = fonts->GetTextExtent(0.0f, 0.0f, kBaseMenuViewScreenWidth, kBaseMenuViewScreenHeight, 0, text,
                                        _changeProfileText->GetFontName())
                       .z();
        highlightWidth = fonts->GetTextExtent(0.0f, 0.0f, kBaseMenuViewScreenWidth, kBaseMenuViewScreenHeight, 0,
                                              text, _changeProfileFont)
                             .z();
    }
    // A wider font keeps the highlight centred over the text it replaces.
    const Math::float2 position = _changeProfileText->GetPosition();
    // With widths of 100 and 140 the highlight moves (140 - 100) / 4 = 10 to the left. Without a
    // font manager both widths are 0 and it stays put.
    _changeProfileHighlight->SetPosition(
        Math::float2(position.x() - (highlightWidth - ownWidth) / 4.0f, position.y()));
    _changeProfileHighlight->SetFontName(_changeProfileFont);
    _fontsApplied = true;
}

void BaseMenuView::UpdateButtons() {
    if (!_playButton.IsValid()) {
        return;
    }
    // An unfinished game offers exactly one of the two buttons: resume if a previous level is
    // known, play if not. A finished game offers neither.
    const bool hasPrevious = !BaseGameFeatureUnit::GetPreviousLevel().IsEmpty();
    BaseMenuViewSetShown(_playButton, !_gameFinished && !hasPrevious);
    BaseMenuViewSetShown(_resumeButton, !_gameFinished && hasPrevious);
    CloseButtonGap();
}

void BaseMenuView::CloseButtonGap() {
    // Callers make sure the buttons exist. The target is reckoned from the stored home, so
    // repeated calls do not add up: with a home at y 200 and a step of 40, the element stands at
    // 240 while neither button is offered and at 200 again once one is.
    const bool offered = _playButton->GetOwnVisible() || _resumeButton->GetOwnVisible();
    const float drop = offered ? 0.0f : _buttonRowStep;
    for (const PlacedElement& entry : _aboveButtons) {
        const Math::float2 place(entry.home.x(), entry.home.y() + drop);
        if (entry.element->GetPosition() != place) {
            entry.element->MoveTo(place);
        }
    }
}

void BaseMenuView::UpdateWelcome() {
    if (!_welcomeText.IsValid()) {
        return;
    }
    // Without the player-change manager there are no players to choose.
    ChangePlayerManager* players = ChangePlayerManager::Instance();
    const Util::String nickname = players != nullptr ? players->GetCurrentNickname() : Util::String();
    // No current player: the line is emptied and the chooser is asked for. While a notice is up
    // this is put off, and the "notice_ok" press calls this method again.
    if (nickname.IsEmpty()) {
        _welcomeText->SetText(Util::String());
        // The chooser comes once the notice is read.
        if (players != nullptr && !_noticeShown) {
            BaseMenuViewSendInterface("ChoosePlayer");
        }
        return;
    }
    // With the prefix "Welcome, " and the nickname "Rook" the line reads "Welcome, Rook!".
    Util::String welcome = _welcomePrefix;
    welcome += nickname;
    welcome += "!";
    _welcomeText->SetText(welcome);
}

Util::String BaseMenuView::StartLevel() {
    ConfigManager* config = ConfigManager::Instance();
    if (config != nullptr && config->HasAttr("default", "start_level")) {
        return config->GetString("default", "start_level");
    }
    return kDefaultStartLevel;
}

void BaseMenuView::DisableInput() {
    ViewManager::DisableInput();
    if (_changeProfileHighlight.IsValid() && _changeProfileText.IsValid()) {
        _changeProfileHighlight->SetVisible(false);
        _changeProfileText->SetVisible(true);
    }
}

void BaseMenuView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(UIEvent::MessageId)) {
        OnUIEvent(*message.Cast<UIEvent>());
    } else if (message->CheckId(W2DGameFeature::SetMenu::MessageId)) {
        // Resume goes at once; play is withdrawn through _gameFinished by the next Show or
        // UpdateButtons. The global attribute is set too, because Show reads the state from there.
        if (_resumeButton.IsValid()) {
            BaseMenuViewSetShown(_resumeButton, false);
            CloseButtonGap();
        }
        _gameFinished = true;
        if (GlobalAttrsManager* globals = GlobalAttrsManager::Instance()) {
            globals->attributes.SetAttr(Attr::Attribute(Attr::FinishGame, true));
        }
    }
}

void BaseMenuView::OnUIEvent(const UIEvent& event) {
    if (!event.GetElement().IsValid() || _windows.Size() < 2) {
        return;
    }
    const Util::String& name = event.GetElement()->GetName();
    const bool profile = name == "change_profile" || name == "click_here_rect";
    // Hovering swaps the label for its highlight and leaving swaps them back, so one of the two is
    // visible. This stands before the press test, which would drop both event types.
    if (profile && _changeProfileHighlight.IsValid() &&
        (event.GetType() == UIEvent::kMouseOver || event.GetType() == UIEvent::kMouseLeave)) {
        const bool over = event.GetType() == UIEvent::kMouseOver;
        _changeProfileHighlight->SetVisible(over);
        _changeProfileText->SetVisible(!over);
        return;
    }
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0) {
        return;
    }
    // Names are checked before the sound, so a press elsewhere makes no click. It also means that
    // the last branch below is reached by the two profile names alone.
    const bool known = profile || name == "play" || name == "resume" || name == "options" || name == "credits" ||
                       name == "exit" || name == "yes" || name == "no" || name == "notice_ok";
    if (!known) {
        return;
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        Ptr<W2DGameFeature::StartEffect> click = W2DGameFeature::StartEffect::Create();
        click->sound = kClickSound;
        sounds->HandleMessage(click.Cast<Messaging::Message>());
    }
    if (name == "play") {
        BaseMenuViewSetNextLevel(StartLevel());
    } else if (name == "resume") {
        BaseMenuViewSetNextLevel(BaseGameFeatureUnit::GetPreviousLevel());
    } else if (name == "options") {
        if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
            interfaces->ShowOptions();
        }
    } else if (name == "credits") {
        BaseMenuViewSetNextLevel(BaseGameFeatureUnit::kCreditsLevel);
    } else if (name == "exit") {
        // The two windows trade places here, and "no" trades them back.
        _windows[0]->Hide();
        _windows[1]->Show();
    } else if (name == "yes") {
        // If no callback is set, "yes" does nothing beyond the click.
        if (const auto& requestState = Game::Application().requestState) {
            requestState("Exit");
        }
    } else if (name == "no") {
        _windows[0]->Show();
        _windows[1]->Hide();
    } else if (name == "notice_ok") {
        // A further notice takes over the same window. After the last one _noticeShown must be
        // cleared before UpdateWelcome, or the chooser would be held back once more.
        if (!ShowNextNotice()) {
            _noticeWindow->Hide();
            _noticeShown = false;
            _windows[0]->Show();
            UpdateWelcome();
        }
    } else {
        BaseMenuViewSendInterface("ChoosePlayer");
    }
}
