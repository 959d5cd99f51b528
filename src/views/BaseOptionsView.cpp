/*
 * Runs the options screen with its volume sliders, cursor and full screen switches and difficulty
 * choice. LoadSettings brings the profile's values into the view's fields and sets the controls by
 * them; OnUIEvent turns presses into changes of those fields. A volume goes to the audio and the
 * profile at once, while the full screen choice reaches the display in Close. OnFrame moves a held
 * knob after the mouse and follows display changes made elsewhere. The drag methods and the mute
 * test share _currentSlider, which must be set before a volume is sent.
 */
#include "views/BaseOptionsView.h"

#include "foundation/core/Debug.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "graphics/GetCurrentDisplayMode.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/SetFullScreen.h"
#include "graphics/input/InputServer.h"
#include "managers/ChangePlayerManager.h"
#include "managers/CursorManager.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "render/coreaudio/Win32AudioInterface.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BaseOptionsView, "OPTV", ViewContainer);

namespace {

// The three tables are indexed by the slider ids, so their entries must keep the same order:
// music, sound, ambient.
const char* const kOptionsTracks[] = {"music_slide", "sound_slide", "ambient_slide"};
const char* const kOptionsKnobs[] = {"music_round", "sound_round", "ambient_round"};
const char* const kOptionsAreas[] = {"music_rect", "sound_rect", "ambient_rect"};

// Every element of the layout contract but the label "fullscreen" and the
// two difficulty marks, which may be missing.
const char* const kOptionsRequired[] = {
    "music_slide", "sound_slide",    "ambient_slide",   "music_round", "sound_round", "ambient_round",
    "music_rect",  "sound_rect",     "ambient_rect",    "cursor_rect", "cursor_ok",   "fullscreen_rect",
    "fullscreen_ok", "easy_mode_rect", "hard_mode_rect", "ok",          "cancel",
};

const Math::float4 kOptionsGrey(0.5f, 0.5f, 0.5f, 1.0f);
const Math::float4 kOptionsWhite(1.0f, 1.0f, 1.0f, 1.0f);

// An element's position is its centre: at x 400 with a width of 200 it reaches from 300 to 500.
float OptionsLeftEnd(const Element& element) {
    return element.GetPosition().x() - element.GetSize().x() / 2.0f;
}

float OptionsRightEnd(const Element& element) {
    return element.GetPosition().x() + element.GetSize().x() / 2.0f;
}

// Null without an input server or a mouse; the pointer then reads as 0 and no release is reported.
Base::MouseBase* OptionsMouse() {
    Input::InputServer* input = Input::InputServer::Instance();
    return input != nullptr && input->GetDefaultMouse().IsValid() ? input->GetDefaultMouse().Get() : nullptr;
}

float OptionsMouseX() {
    const Base::MouseBase* mouse = OptionsMouse();
    return mouse != nullptr ? mouse->GetPixelPosition().x() : 0.0f;
}

bool OptionsButtonReleased() {
    const Base::MouseBase* mouse = OptionsMouse();
    return mouse != nullptr && mouse->ButtonWentUp(0);
}

void OptionsSetVisible(const Ptr<Element>& element, bool visible) {
    if (element.IsValid()) {
        element->SetVisible(visible);
    }
}

// The slider a name of the three families names; NoSlider for any other.
int32_t OptionsSliderOf(const Util::String& name, const char* const (&names)[3]) {
    for (int32_t slider = BaseOptionsView::Music; slider <= BaseOptionsView::Ambient; slider++) {
        if (name == names[slider]) {
            return slider;
        }
    }
    return BaseOptionsView::NoSlider;
}

// A missing global gives false as well, so a caller that treats "missing" differently asks
// OptionsHasGlobal first.
bool OptionsGlobalIs(const Attr::AttributeDefinition& global, const char* value) {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    return globals != nullptr && globals->attributes.HasAttr(global) &&
           globals->attributes.GetAttr(global).GetString() == value;
}

bool OptionsHasGlobal(const Attr::AttributeDefinition& global) {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    return globals != nullptr && globals->attributes.HasAttr(global);
}

} // namespace

// OnActivate fills the entries of the three sliders from the layout; until then they are 0.
BaseOptionsView::BaseOptionsView() : _trackLeftEnds(4, 0.0f) {}

BaseOptionsView::~BaseOptionsView() = default;

// One mapping from slider id to field serves both readers and writers. Any id other than Music and
// Sound leads to the ambient field, so NoSlider must not be passed in.
float& BaseOptionsView::VolumeSlot(BaseOptionsView& view, int32_t slider) {
    switch (slider) {
    case Music: return view._musicVolume;
    case Sound: return view._soundVolume;
    default: return view._ambientVolume;
    }
}

float& BaseOptionsView::DefaultVolumeSlot(BaseOptionsView& view, int32_t slider) {
    switch (slider) {
    case Music: return view._defaultMusicVolume;
    case Sound: return view._defaultSoundVolume;
    default: return view._defaultAmbientVolume;
    }
}

float BaseOptionsView::GetVolume(int32_t slider) const {
    // The cast only lets the shared mapping be used from a const method; the value is read and
    // returned as a copy.
    return VolumeSlot(const_cast<BaseOptionsView&>(*this), slider);
}

bool BaseOptionsView::AreVolumesFromProfile() const {
    return _volumeFromProfile[Music] || _volumeFromProfile[Sound] || _volumeFromProfile[Ambient];
}

Ptr<Element> BaseOptionsView::Find(const Util::String& name) const {
    return DimmedBackground::FindElement(*this, name);
}

Ptr<UserProfile> BaseOptionsView::CurrentProfile() {
    LoaderServer* loader = LoaderServer::Instance();
    return loader != nullptr ? loader->GetUserProfile() : Ptr<UserProfile>();
}

CoreGraphics::DisplayMode BaseOptionsView::QueryDisplayMode() {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    // Without a graphics handler there is nobody to answer, and callers get a default-constructed
    // mode.
    if (graphics == nullptr || !graphics->GetHandler().IsValid()) {
        return CoreGraphics::DisplayMode();
    }
    Ptr<Graphics::GetCurrentDisplayMode> query = Graphics::GetCurrentDisplayMode::Create();
    // The answer is read from the same message, so the call has to wait until it has been handled.
    graphics->SendWait(query.Cast<Messaging::Message>());
    return query->GetDisplayMode();
}

void BaseOptionsView::SendFullScreen(bool fullScreen) {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr || !graphics->GetHandler().IsValid()) {
        return;
    }
    Ptr<Graphics::SetFullScreen> message = Graphics::SetFullScreen::Create();
    message->SetFullscreen(fullScreen);
    graphics->SendWait(message.Cast<Messaging::Message>());
}

void BaseOptionsView::SendVolume(int32_t category, float volume, bool mute) {
    Audio::Win32AudioInterface* audio = Audio::Win32AudioInterface::Instance();
    if (audio == nullptr || !audio->IsOpen()) {
        return;
    }
    Ptr<Audio::SetVolumeByCategory> message = Audio::SetVolumeByCategory::Create();
    message->SetCategory(category);
    message->SetVolume(volume);
    message->SetMuted(mute);
    // Sent without waiting, as nothing is read back.
    audio->Send(message.Cast<Messaging::Message>());
}

void BaseOptionsView::OnActivate() {
    ViewContainer::OnActivate();
    // The order counts: windows are adopted before elements can be found in them, and the elements
    // are demanded before the track ends below are read through Find without a test. Hide follows
    // Create, since it also removes the background.
    DimmedBackground::AdoptWindows(*this, kWindowOrder);
    for (const char* name : kOptionsRequired) {
        DimmedBackground::RequireElement(*this, name);
    }
    _background.Create(kBackgroundOrder);
    Hide();
    _trackLeftEnds = Util::FixedArray<float>(4, 0.0f);
    // The left ends are the reference for muting and must be known before LoadSettings, which may
    // send the volumes.
    for (int32_t slider = Music; slider <= Ambient; slider++) {
        _trackLeftEnds[slider] = OptionsLeftEnd(*Find(kOptionsTracks[slider]));
    }
    LoadSettings();
    SendFullScreen(_fullScreen);
}

void BaseOptionsView::OnDeactivate() {
    ViewContainer::OnDeactivate();
    // OnSave ends in Hide, which still uses the background, so the background is dropped only
    // afterwards.
    OnSave();
    _background.Drop();
    _draggedKnob = nullptr;
    _dragKnob = nullptr;
    _dragArea = nullptr;
    _cursorMark = nullptr;
    _fullScreenMark = nullptr;
    _windows.Clear();
}

void BaseOptionsView::OnLoad() {
    ViewContainer::OnLoad();
}

void BaseOptionsView::LoadSettings() {
    const Ptr<UserProfile> profile = CurrentProfile();
    if (profile.IsValid()) {
        // A key the profile lacks leaves the field as it is, so the present choice stands.
        if (profile->HasAttr("options_cursor")) {
            _systemCursor = profile->GetBool("options_cursor");
        }
        if (profile->HasAttr("options_fullscreen")) {
            _fullScreen = profile->GetBool("options_fullscreen");
        }
    }
    // Three steps that build on each other: the volumes are read, the knobs are placed by them,
    // and only then are the volumes sent, because ApplyVolumes judges muting by where the knobs
    // stand. Sending happens once, until OnReset clears the flag.
    LoadVolumes(profile.Get());
    RefreshControls();
    if (!_volumesApplied) {
        ApplyVolumes();
        _volumesApplied = true;
    }
}

void BaseOptionsView::LoadVolumes(const UserProfile* profile) {
    for (int32_t slider : {Ambient, Sound, Music}) {
        bool fromProfile = false;
        // A value from the profile is taken and marks the slider. Any other value is a default,
        // taken only while the slider is unmarked. So after a profile gave 0.8, the call with a
        // null profile in OnFrame brings a default of, say, 0.5 and the slider stays at 0.8.
        const float volume = ChangePlayerManager::SliderVolume(profile, kOptionsTracks[slider], &fromProfile);
        if (fromProfile) {
            VolumeSlot(*this, slider) = volume;
            _volumeFromProfile[slider] = true;
        } else if (!_volumeFromProfile[slider]) {
            // A slider the player moved without a profile keeps the hand's value.
            VolumeSlot(*this, slider) = volume;
            DefaultVolumeSlot(*this, slider) = volume;
        }
    }
}

void BaseOptionsView::RefreshControls() {
    _windowModeAvailable = QueryDisplayMode().IsModeSwitchAllowed();
    if (CursorManager* cursors = CursorManager::Instance()) {
        cursors->useSystemCursor = _systemCursor;
    }
    // The knobs are set from the fields, so the volumes must have been loaded before.
    PlaceKnob("music_round", "music_slide", _musicVolume);
    PlaceKnob("ambient_round", "ambient_slide", _ambientVolume);
    PlaceKnob("sound_round", "sound_slide", _soundVolume);
    _cursorMark = Find("cursor_ok");
    if (_cursorMark.IsValid()) {
        _cursorMark->SetVisible(_systemCursor);
        // The mark must not catch the press meant for "cursor_rect", the name OnUIEvent listens
        // to; the full screen mark is treated likewise.
        _cursorMark->SetIgnoreInput(true);
    }
    _fullScreenMark = Find("fullscreen_ok");
    if (_fullScreenMark.IsValid()) {
        _fullScreenMark->SetVisible(_fullScreen);
        _fullScreenMark->SetIgnoreInput(true);
    }
    // Taken once, as the layout gave it: Show greys the label, and a later
    // refresh would otherwise keep the grey as the label's own colour.
    if (const Ptr<Element> label = Find("fullscreen"); label.IsValid() && !_labelColourKept) {
        _fullScreenLabelColour = label->GetColor();
        _labelColourKept = true;
    }
}

void BaseOptionsView::PlaceKnob(const char* knob, const char* track, float volume) {
    const Ptr<Element> knobElement = Find(knob);
    const Ptr<Element> trackElement = Find(track);
    // A volume of zero or less leaves the knob where it stands.
    if (volume <= 0.0f || !knobElement.IsValid() || !trackElement.IsValid()) {
        return;
    }
    // Volume 0.5 is the track's centre. With the centre at 400 and a width of 200, a volume of
    // 0.75 puts the knob at 400 + 0.25 * 200 = 450.
    const float x = trackElement->GetPosition().x() + (volume - 0.5f) * trackElement->GetSize().x();
    knobElement->SetPosition(Math::float2(x, knobElement->GetPosition().y()));
}

void BaseOptionsView::ApplyVolumes() {
    for (int32_t slider : {Sound, Ambient, Music}) {
        // IsAtMinimum takes the left end of _currentSlider and not of its argument, so this has to
        // be set before each call.
        _currentSlider = slider;
        SendVolume(slider, GetVolume(slider), IsAtMinimum(slider));
    }
    _currentSlider = Music;
}

bool BaseOptionsView::IsAtMinimum(int32_t slider) const {
    const Ptr<Element> knob = Find(kOptionsKnobs[slider]);
    // Muted when the knob is within kMuteDistance of the left end. With an end at 300 and a
    // distance of 5, a knob at 305 is muted and one at 306 is not.
    return knob.IsValid() && knob->GetPosition().x() - kMuteDistance <= _trackLeftEnds[_currentSlider];
}

void BaseOptionsView::OnFrame() {
    // The defaults are read again every frame: a profile without volumes
    // follows config.xml as it stands.
    LoadVolumes(nullptr);
    FollowDisplay();
    if (_draggedKnob.IsValid()) {
        DragStep();
    }
}

void BaseOptionsView::FollowDisplay() {
    const bool displayFullScreen = QueryDisplayMode().IsFullscreen();
    // Acts only when the display itself has changed since the last look. Comparing with
    // _fullScreen instead would undo, on the next frame, a choice the player has made but not yet
    // confirmed.
    if (displayFullScreen == _displayFullScreen) {
        return;
    }
    _displayFullScreen = displayFullScreen;
    _fullScreen = displayFullScreen;
    OptionsSetVisible(_fullScreenMark, _fullScreen);
}

void BaseOptionsView::DragStep() {
    // The knob is moved before the release is looked at, so the pointer's last position still
    // counts.
    if (_dragSlider != NoSlider && _dragArea.IsValid() && _dragKnob.IsValid()) {
        SetVolumeAtPointer(_dragSlider, *_dragArea, *_dragKnob, OptionsMouseX());
    }
    // The release is read from the mouse, as the button may go up away from the knob. Clearing
    // _draggedKnob alone is enough to stop OnFrame from calling this.
    if (OptionsButtonReleased()) {
        _draggedKnob = nullptr;
    }
}

void BaseOptionsView::SetVolumeAtPointer(int32_t slider, const Element& area, Element& knob, float pointerX) {
    const float left = OptionsLeftEnd(area);
    const float right = OptionsRightEnd(area);
    // The ends themselves are excluded, so the volume stays between 0 and 1, and a pointer outside
    // leaves knob and volume alone. An area of zero width also returns here, before the division
    // below.
    if (!(left < pointerX && pointerX < right)) {
        return;
    }
    knob.SetPosition(Math::float2(pointerX, knob.GetPosition().y()));
    // For an area from 300 to 500 and a pointer at 350 this is 1 - 150 / 200 = 0.25.
    const float volume = 1.0f - (right - pointerX) / area.GetSize().x();
    // Without a player the choice lives in memory until the next reset; the
    // configured default no longer overrides it either way.
    VolumeSlot(*this, slider) = volume;
    _volumeFromProfile[slider] = true;
    if (const Ptr<UserProfile> profile = CurrentProfile(); profile.IsValid()) {
        // This changes the profile object; StoreChoices does the saving.
        profile->SetFloat(kOptionsTracks[slider], volume);
    }
    // Category and mute threshold come from _currentSlider, so it must name the same slider as the
    // argument. PressKnob and ClickTrack see to that.
    SendVolume(_currentSlider, volume, pointerX - kMuteDistance <= _trackLeftEnds[_currentSlider]);
}

void BaseOptionsView::StartDragOn(int32_t slider) {
    _dragTrackName = kOptionsTracks[slider];
    _dragSlider = slider;
    // Sets what DragStep works with, but not _draggedKnob, which decides whether a drag is
    // running. The track stands in when the area is missing.
    _dragKnob = Find(kOptionsKnobs[slider]);
    _dragArea = Find(kOptionsAreas[slider]);
    if (!_dragArea.IsValid()) {
        _dragArea = Find(kOptionsTracks[slider]);
    }
}

void BaseOptionsView::ClickTrack(int32_t slider) {
    // A press on the area moves the knob to the pointer once. _draggedKnob is not set, so this
    // press alone starts no drag.
    StartDragOn(slider);
    _currentSlider = slider;
    // The click came from the area itself.
    const Ptr<Element> area = Find(kOptionsAreas[slider]);
    if (area.IsValid() && _dragKnob.IsValid()) {
        SetVolumeAtPointer(slider, *area, *_dragKnob, OptionsMouseX());
    }
    if (OptionsButtonReleased()) {
        _draggedKnob = nullptr;
    }
}

void BaseOptionsView::PressKnob(int32_t slider) {
    // From now on OnFrame calls DragStep every frame; the volume stays as it is until then.
    _draggedKnob = Find(kOptionsKnobs[slider]);
    StartDragOn(slider);
    _currentSlider = slider;
}

void BaseOptionsView::EndDrag() {
    _draggedKnob = nullptr;
    _dragTrackName = Util::String();
    _dragSlider = NoSlider;
    _dragKnob = nullptr;
    _dragArea = nullptr;
    // No slider is current any more. PressKnob, ClickTrack and ApplyVolumes each set one before
    // they send a volume.
    _currentSlider = NoSlider;
}

void BaseOptionsView::ToggleCursor() {
    // Takes effect at once through the cursor manager; the profile learns of it in StoreChoices.
    _systemCursor = !_systemCursor;
    OptionsSetVisible(_cursorMark, _systemCursor);
    if (CursorManager* cursors = CursorManager::Instance()) {
        cursors->useSystemCursor = _systemCursor;
    }
}

void BaseOptionsView::ToggleFullScreen() {
    if (!_windowModeAvailable) {
        return;
    }
    // Only the field and its mark change. The display follows when Close sends the choice, and
    // OnSave without Close replaces it by the display's real mode.
    _fullScreen = !_fullScreen;
    OptionsSetVisible(_fullScreenMark, _fullScreen);
}

void BaseOptionsView::ChooseEasy() {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    // Nothing happens when easy is already chosen, so the globals are written on a real change
    // only.
    if (globals == nullptr || !_difficultySwitchable || !_hardMode) {
        return;
    }
    globals->SetString(Attr::GameMode, "EasyMode");
    // Choosing the mode opposite to StartMode sets Tutorial. With StartMode "HardMode", a change
    // to easy sets it; changing back to hard does not clear it.
    if (OptionsGlobalIs(Attr::StartMode, "HardMode")) {
        globals->attributes.SetAttr(Attr::Attribute(Attr::Tutorial, true));
    }
    _hardMode = false;
    ShowDifficultyMarks();
}

void BaseOptionsView::ChooseHard() {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (globals == nullptr || !_difficultySwitchable || _hardMode) {
        return;
    }
    if (OptionsGlobalIs(Attr::StartMode, "EasyMode")) {
        globals->attributes.SetAttr(Attr::Attribute(Attr::Tutorial, true));
    }
    globals->SetString(Attr::GameMode, "HardMode");
    _hardMode = true;
    ShowDifficultyMarks();
}

void BaseOptionsView::ShowDifficultyMarks() {
    OptionsSetVisible(Find("hard_mode_choose"), _hardMode);
    OptionsSetVisible(Find("easy_mode_choose"), !_hardMode);
}

void BaseOptionsView::StoreChoices(bool onlyChanged) {
    const Ptr<UserProfile> profile = CurrentProfile();
    if (!profile.IsValid()) {
        return;
    }
    // On a save, a choice the profile lacks that is what its absence means
    // (full screen, the game's cursor) adds nothing: a new player's first
    // level switch then writes no file either.
    const auto store = [&](const char* key, bool value, bool absentMeans) {
        // Full screen switched off is stored even if the key is missing, since it differs from
        // what absence means. With onlyChanged false both keys are always written.
        if (!onlyChanged || profile->HasAttr(key) || value != absentMeans) {
            profile->SetBool(key, value);
        }
    };
    store("options_fullscreen", _fullScreen, true);
    store("options_cursor", _systemCursor, false);
    // Close saves in any case, OnSave only if something is unsaved. Volumes that
    // SetVolumeAtPointer put into the profile go out with the same Save.
    if (!onlyChanged || profile->HasUnsavedChanges()) {
        profile->Save();
    }
}

void BaseOptionsView::Close() {
    if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
        interfaces->HideOptions();
    }
    // Hide leaves _fullScreen alone, so the player's choice is still there to be stored and then
    // sent to the display.
    StoreChoices(false);
    SendFullScreen(_fullScreen);
}

void BaseOptionsView::Show() {
    ViewContainer::Show();
    LoadSettings();
    DimmedBackground::SetSceneInput(false);
    // Asked after LoadSettings, so the display's real mode overrides the profile's value.
    // _displayFullScreen gets the same value, or FollowDisplay would take the difference for a
    // change on the next frame.
    const CoreGraphics::DisplayMode mode = QueryDisplayMode();
    _windowModeAvailable = mode.IsModeSwitchAllowed();
    _fullScreen = mode.IsFullscreen();
    _displayFullScreen = _fullScreen;
    const Ptr<Element> label = Find("fullscreen");
    // Where the mode cannot be switched, label and mark turn grey to match ToggleFullScreen, which
    // then ignores the press. The other branch gives the colours back, as this may change between
    // two calls.
    if (!_windowModeAvailable) {
        if (label.IsValid()) {
            label->SetColor(kOptionsGrey);
        }
        if (_fullScreenMark.IsValid()) {
            _fullScreenMark->SetColor(kOptionsGrey);
        }
    } else {
        if (label.IsValid()) {
            label->SetColor(_fullScreenLabelColour);
        }
        if (_fullScreenMark.IsValid()) {
            _fullScreenMark->SetColor(kOptionsWhite);
        }
    }
    OptionsSetVisible(_fullScreenMark, _fullScreen);
    _background.Attach();
    // Without a GameMode the hard mode counts as chosen; any value but "HardMode" marks easy. The
    // choice can be changed only once a StartMode exists.
    _hardMode = !OptionsHasGlobal(Attr::GameMode) || OptionsGlobalIs(Attr::GameMode, "HardMode");
    _difficultySwitchable = OptionsHasGlobal(Attr::StartMode);
    ShowDifficultyMarks();
}

void BaseOptionsView::Hide() {
    ViewContainer::Hide();
    // Undoes what Show did to the scene's input. OnActivate and OnSave also come through here, so
    // it runs even when the screen was not up.
    DimmedBackground::SetSceneInput(true);
    _background.Remove();
}

void BaseOptionsView::OnSave() {
    if (Graphics::GraphicsInterface::Instance() != nullptr) {
        // Saves the mode the display is really in, not a choice still waiting for Close.
        _fullScreen = QueryDisplayMode().IsFullscreen();
    }
    StoreChoices(true);
    // Saving also takes the options screen down.
    Hide();
}

void BaseOptionsView::OnReset() {
    ViewContainer::OnReset();
    // The marks must go before LoadSettings. Otherwise LoadVolumes would keep the volumes marked
    // earlier wherever the present profile has none.
    for (bool& fromProfile : _volumeFromProfile) {
        fromProfile = false;
    }
    _systemCursor = false;
    _fullScreen = true;
    _windowModeAvailable = true;
    _difficultySwitchable = false;
    // Lets LoadSettings send the volumes again.
    _volumesApplied = false;
    _musicVolume = _defaultMusicVolume;
    _ambientVolume = _defaultAmbientVolume;
    _soundVolume = _defaultSoundVolume;
    LoadSettings();
}

void BaseOptionsView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(UIEvent::MessageId)) {
        OnUIEvent(*message.Cast<UIEvent>());
    }
}

void BaseOptionsView::OnUIEvent(const UIEvent& event) {
    if (!event.GetElement().IsValid()) {
        return;
    }
    const Util::String& name = event.GetElement()->GetName();
    if (name == "music_round") {
        Core::Printf("BaseOptionsView::onMusic(%s)\n", name.AsCharPtr());
    }
    const bool press = event.GetType() == UIEvent::kButtonDown && event.GetButton() == 0;
    // Presses and releases count for button 0 alone; the other buttons do nothing here.
    const bool release = event.GetType() == UIEvent::kButtonUp && event.GetButton() == 0;
    if (name == "ok" || name == "cancel") {
        if (press) {
            Close();
        }
    } else if (const int32_t knob = OptionsSliderOf(name, kOptionsKnobs); knob != NoSlider) {
        if (press) {
            PressKnob(knob);
        } else if (release) {
            EndDrag();
        }
    } else if (const int32_t area = OptionsSliderOf(name, kOptionsAreas); area != NoSlider) {
        if (press) {
            ClickTrack(area);
        }
    } else if (name == "cursor_rect") {
        if (press) {
            ToggleCursor();
        }
    } else if (name == "fullscreen_rect") {
        if (press) {
            ToggleFullScreen();
        }
    } else if (name == "easy_mode_rect") {
        if (press) {
            ChooseEasy();
        }
    } else if (name == "hard_mode_rect") {
        if (press) {
            ChooseHard();
        }
    } else if (release) {
        EndDrag();
    }
}
