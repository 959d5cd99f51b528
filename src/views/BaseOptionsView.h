#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"
#include "graphics/DisplayMode.h"
#include "views/DimmedBackground.h"
#include "views/ViewContainer.h"

#include <cstdint>

class Element;
class UIEvent;
class UserProfile;

// The options screen, over the main menu or the in-game menu: three volume
// sliders (music, sound effects, ambient sound) that act while the knob
// moves, the system cursor, full screen (applied when the screen closes) and,
// during a game, the difficulty. Volumes, cursor and full screen live in the
// player's profile, the difficulty in the game's globals. "ok" and "cancel"
// both close and keep what was changed.
class BaseOptionsView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseOptionsView);

public:
    // The sliders' index: the audio category and the slot of the track ends.
    enum Slider : int32_t {
        Music = 0,
        Sound = 1,
        Ambient = 2,
        NoSlider = 3,
    };
    static constexpr int kWindowOrder = 1970000;
    static constexpr int kBackgroundOrder = 1960000;
    // A knob or pointer this close to the track's left end mutes.
    static constexpr float kMuteDistance = 10.0f;
    static constexpr float kDefaultVolume = 0.5f;

    BaseOptionsView();

    // The UI events of the screen's window; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // The layout (every element of its contract but the optional label and
    // marks must be there), the background, the track ends, the settings,
    // and the profile's full-screen choice applied.
    void OnActivate() override;
    void OnDeactivate() override;
    // The configured default volumes; the full-screen box after a switch of
    // the display (Alt+Enter); the drag while a knob is held.
    void OnFrame() override;
    void OnLoad() override;
    // The profile gets the full-screen and cursor choices, written when it
    // changed since its file was last read or written; the screen hides.
    void OnSave() override;
    // Back to the defaults, then the (new) player's settings, applied at once.
    void OnReset() override;
    void Show() override;
    void Hide() override;

    float GetVolume(int32_t slider) const;
    bool IsFullScreen() const { return _fullScreen; }
    bool IsWindowModeAvailable() const { return _windowModeAvailable; }
    bool IsSystemCursor() const { return _systemCursor; }
    bool IsHardMode() const { return _hardMode; }
    bool IsDifficultySwitchable() const { return _difficultySwitchable; }
    // At least one slider's volume came from the profile (or the player's hand).
    bool AreVolumesFromProfile() const;
    int32_t GetCurrentSlider() const { return _currentSlider; }
    const Util::String& GetDragTrackName() const { return _dragTrackName; }
    const Ptr<Element>& GetDraggedKnob() const { return _draggedKnob; }
    float GetTrackLeftEnd(int32_t slider) const { return _trackLeftEnds[slider]; }
    const DimmedBackground& GetBackground() const { return _background; }

protected:
    ~BaseOptionsView() override;

    // The display's mode, asked of the graphics interface; a default mode
    // (windowed, switchable) without one.
    virtual CoreGraphics::DisplayMode QueryDisplayMode();
    // Switches the display; the graphics side changes nothing when the
    // wanted state is in force.
    virtual void SendFullScreen(bool fullScreen);
    // One volume message through the audio interface's port, not waited for.
    virtual void SendVolume(int32_t category, float volume, bool mute);

private:
    void OnUIEvent(const UIEvent& event);
    void LoadSettings();
    // Each slider the profile holds takes its value; every other one not
    // moved by the player's hand takes, and keeps as its default for a
    // reset, the configured default. Null: the defaults alone.
    void LoadVolumes(const UserProfile* profile);
    void RefreshControls();
    void PlaceKnob(const char* knob, const char* track, float volume);
    void ApplyVolumes();
    bool IsAtMinimum(int32_t slider) const;
    void PressKnob(int32_t slider);
    void EndDrag();
    void DragStep();
    void ClickTrack(int32_t slider);
    // Moves the slider's knob to the pointer inside the area (strictly
    // between its ends): the volume goes to the profile and the audio.
    void SetVolumeAtPointer(int32_t slider, const Element& area, Element& knob, float pointerX);
    // Takes the slider's track name, and its knob and area for the frames
    // of the drag (looked up once, not by name each frame).
    void StartDragOn(int32_t slider);
    void ToggleCursor();
    void ToggleFullScreen();
    void ChooseEasy();
    void ChooseHard();
    void Close();
    // The profile gets the full-screen and cursor choices and is written
    // (with onlyChanged, only when it differs from its file: every level
    // switch saves the options, and mostly nothing changed); nothing without
    // a current profile.
    void StoreChoices(bool onlyChanged);
    void ShowDifficultyMarks();
    // A switch of the display while the screen is shown is the player's
    // latest choice: the box takes it, and closing applies it.
    void FollowDisplay();

    Ptr<Element> Find(const Util::String& name) const;
    static Ptr<UserProfile> CurrentProfile();
    static float& VolumeSlot(BaseOptionsView& view, int32_t slider);
    static float& DefaultVolumeSlot(BaseOptionsView& view, int32_t slider);

    DimmedBackground _background;
    Ptr<Element> _draggedKnob;
    Util::String _dragTrackName;
    // What _dragTrackName names: its slider, knob and area (or track).
    int32_t _dragSlider = NoSlider;
    Ptr<Element> _dragKnob;
    Ptr<Element> _dragArea;
    Ptr<Element> _cursorMark;
    Ptr<Element> _fullScreenMark;
    bool _fullScreen = true;
    // The display's full screen as last seen while shown: a change of it
    // comes from outside the screen, a change of _fullScreen alone from the box.
    bool _displayFullScreen = true;
    bool _windowModeAvailable = true;
    bool _systemCursor = false;
    bool _hardMode = true;
    bool _difficultySwitchable = false;
    float _musicVolume = kDefaultVolume;
    float _ambientVolume = kDefaultVolume;
    float _soundVolume = kDefaultVolume;
    Math::float4 _fullScreenLabelColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool _labelColourKept = false;
    int32_t _currentSlider = NoSlider;
    Util::FixedArray<float> _trackLeftEnds;
    // By slider: each one the profile lacks takes its configured default, so
    // a player who moved one slider keeps the others as they were shown.
    bool _volumeFromProfile[3] = {false, false, false};
    bool _volumesApplied = false;
    float _defaultMusicVolume = kDefaultVolume;
    float _defaultAmbientVolume = kDefaultVolume;
    float _defaultSoundVolume = kDefaultVolume;
};

CORVANE_REGISTER_CLASS(BaseOptionsView);
