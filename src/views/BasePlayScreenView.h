#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "views/ViewContainer.h"

#include <cstdint>

class BaseInventoryView;
class BasePartsInventoryView;
class BasePlayScreenButtons;
class BaseTaskView;
class Element;
class ParticleElement;

// The screen of every ordinary level: the layout "playscreen.xml" with the
// button bar and five bottom panels, two pulsing edge lights and the
// punishment effect. At most one inventory kind is current, and its panel is
// the one shown; the game messages, the bar, the running mini-game and the
// panels choose it. The thread's singleton while it exists; callers test for
// null, since there is no play screen outside the game.
class BasePlayScreenView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BasePlayScreenView);
    CORVANE_DECLARE_SINGLETON(BasePlayScreenView)

public:
    // Inventory kinds; the name of a kind is also its panel's view name.
    enum InventoryKind : int32_t {
        HiddenByName = 0,
        HiddenByType = 1,
        HiddenByContour = 2,
        Parts = 3,
        Quest = 4,
        Secondary = 5,
        NoKind = 6,
        Tasks = 7,
    };
    // The layout's own window, which no panel takes.
    static constexpr const char* kWindowName = "playscreen";
    static constexpr float kLightPeriodSec = 7.0f;
    // The renderer keys these elements' records by these ids.
    static constexpr uint32_t kPunishImage1Id = 4000001;
    static constexpr uint32_t kPunishImage2Id = 4000002;
    static constexpr uint32_t kPunishParticleId = 2000001;
    static constexpr double kPunishSecondImageSec = 1.2;
    static constexpr float kPunishFadeInSec = 1.5f;
    static constexpr float kPunishSecondFadeInSec = 0.8f;
    static constexpr double kPunishFadeOutSec = 1.0;

    BasePlayScreenView();

    // Kind 6 or any number outside the table is fatal ("Unknown inventory type!").
    static Util::String GetInventoryKindName(int32_t kind);
    // Byte-wise against the names of the table except "HiddenByContour";
    // any other name is fatal ("Unknown inventory type!"), naming it.
    static int32_t GetInventoryKind(const Util::String& name);

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Loads the layout, creates the panels and hands them their windows,
    // hides, then finds the lights and the punishment images.
    void OnActivate() override;
    void OnDeactivate() override;
    // The panels (the parts panel twice), the punishment, the light pulse.
    void OnFrame() override;
    // The panels' load; one running mini-game may choose the kind.
    void OnLoad() override;
    // The level is left: every panel goes down at once and no kind is left.
    void OnSave() override;
    // The panels' reset, then hidden.
    void OnReset() override;
    // The button bar and the own window; the kind's panel is not shown here.
    void Show() override;
    void Hide() override;
    // Handed to the panels only; the own window and flag stay.
    void EnableInput() override;
    void DisableInput() override;
    void CreatePanels() override;
    void AttachPanelWindows() override;

    // Hides the current kind's panel and shows the new one's (none for
    // "menu_final"); the same kind changes nothing.
    void SetInventoryKind(int32_t kind);
    void SetInventoryByName(const Util::String& name);
    int32_t GetInventoryKind() const { return _currentKind; }
    void ShowQuestPanel();
    void ShowPartsPanel();
    void HideQuestPanel(bool instant);
    void HidePartsPanel(bool instant);
    // Open shows the task panel over the inventory panels and takes their
    // input; closed gives it back (the task panel hides itself).
    void ShowTaskPanel(bool open);
    // From the player opening the task list until the task view hides.
    bool IsTaskPanelOpen() const { return _taskPanelOpen; }
    void SetTaskPanelOpen(bool open) { _taskPanelOpen = open; }
    void SetPartsPanelShown(bool shown) { _partsPanelShown = shown; }
    bool IsPartsPanelShown() const { return _partsPanelShown; }
    void SetQuestPanelShown(bool shown) { _questPanelShown = shown; }
    bool IsQuestPanelShown() const { return _questPanelShown; }
    // True when the next panel change plays the bar's slide.
    void SetPanelSwitching(bool switching) { _panelSwitching = switching; }
    bool IsPanelSwitching() const { return _panelSwitching; }
    // The scroll-edge lights; one switched off starts its next pulse from full.
    void ShowLights(bool left, bool right);
    bool IsLeftLightShown() const;
    bool IsRightLightShown() const;
    // Shows or hides, and enables or disables, the direct children of the
    // screen's windows except the fill and the punishment elements; the
    // tooltips (the bar's and the panels') end up hidden either way.
    void SetScreenElementsVisible(bool visible);
    // The first panel of that view name; null when none.
    Ptr<ViewManager> FindPanel(const Util::String& viewName) const;

    const Ptr<BasePlayScreenButtons>& GetButtonBar() const { return _buttonBar; }
    const Ptr<BasePartsInventoryView>& GetPartsPanel() const { return _partsPanel; }
    const Ptr<BaseInventoryView>& GetQuestPanel() const { return _questPanel; }
    const Ptr<BaseTaskView>& GetTaskPanel() const { return _taskPanel; }
    bool IsPunishing() const { return _punishing; }
    bool IsPunishFading() const { return _punishFading; }
    const Ptr<ParticleElement>& GetPunishParticle() const { return _punishParticle; }

    // A direct child of the window's root canvas; a missing window or element
    // is fatal, naming the view, the layout and the name.
    static Ptr<Element> RequireElement(const ViewManager& view, const Ptr<Window>& window,
                                       const Util::String& name);

protected:
    ~BasePlayScreenView() override;

private:
    // The first child view of the kind's name gets Hide or Show.
    void HideKind(int32_t kind);
    void ShowKind(int32_t kind);
    // The common part of ShowQuestPanel and ShowPartsPanel.
    void ShowInventoryPanel(bool quest);
    void HideInventoryPanel(bool quest, bool instant);
    void HandleSetInventory(const Util::String& inventory, bool enabled);
    void HandleMiniGameStarted(int32_t type, const Util::String& name);
    void PassToPanels(const Ptr<Messaging::Message>& message);
    void StartPunish();
    void StopPunish();
    void UpdatePunish();
    void UpdateFadeOut();
    // One light's pulse over the period; the time stands still while the game
    // time source is paused.
    void PulseLight(const Ptr<Element>& light, float& alpha, float& time, float dt);
    // An element of the own window "playscreen".
    Ptr<Element> ScreenElement(const char* name) const;
    static void SendSound(const Ptr<Messaging::Message>& message);
    static void PauseSounds(bool resume);
    static double GameTime();
    static void SetAlpha(const Ptr<Element>& element, float alpha);
    static void Fade(const Ptr<Element>& element, float from, float to, float durationSec);

    int32_t _currentKind = NoKind;
    Ptr<Element> _leftLight;
    Ptr<Element> _rightLight;
    Ptr<BasePlayScreenButtons> _buttonBar;
    Ptr<BasePartsInventoryView> _partsPanel;
    Ptr<BaseInventoryView> _questPanel;
    Ptr<BaseTaskView> _taskPanel;
    float _leftLightAlpha = 0.0f;
    float _leftLightTime = 0.0f;
    float _rightLightAlpha = 0.0f;
    float _rightLightTime = 0.0f;
    float _lightPeriod = kLightPeriodSec;
    Ptr<Element> _punishImage1;
    Ptr<Element> _punishImage2;
    Ptr<ParticleElement> _punishParticle;
    bool _punishing = false;
    bool _punishFading = false;
    // Begun flags beside the start times: a game time of exactly 0 is a time too.
    bool _punishBegun = false;
    double _punishStart = 0.0;
    bool _fadeBegun = false;
    double _fadeStart = 0.0;
    bool _partsPanelShown = false;
    bool _questPanelShown = false;
    bool _panelSwitching = true;
    bool _taskPanelOpen = false;
    // The panel windows that Hide took down and Show puts back.
    Util::Array<Ptr<Window>> _panelWindowsPutAway;
};

CORVANE_REGISTER_CLASS(BasePlayScreenView);
