#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "views/ViewManager.h"

class Button;
class Element;
class ParticleElement;
class UIEvent;

// The button bar along the bottom of the play screen: the hint button with
// its recharge fill, the menu and task buttons, and the two panel buttons
// that open the parts and the quest inventory panels. It owns the play
// screen's window "buttons"; every element it uses is a direct child of that
// window's root canvas. Buttons act on the left button's press. While the
// pause or escape screen is up or input is blocked, it drops its messages
// and skips its frame.
class BasePlayScreenButtons : public ViewManager {
    CORVANE_DECLARE_CLASS(BasePlayScreenButtons);

public:
    static constexpr const char* kWindowName = "buttons";
    // How far below their homes the panel buttons stand when lowered.
    static constexpr float kPanelButtonsDrop = 85.0f;
    static constexpr float kSlideSec = 0.4f;
    static constexpr float kRechargeSec = 45.0f;
    static constexpr float kCheatRechargeSec = 5.0f;
    static constexpr int kWindowOrder = 1050000;
    static constexpr int kReadyEffectOrder = 1070090;

    BasePlayScreenButtons();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Remembers the fill's geometry and the panel buttons' homes, sets the
    // draw orders and lowers the panel buttons at once.
    void OnActivate() override;
    // Drops its references before the windows close.
    void OnDeactivate() override;
    // The recharge, the hover strips and the ready effect; no child views.
    void OnFrame() override;
    // Hover-open only on levels without mini-games.
    void OnLoad() override;
    // Puts the panel buttons away at once; writes nothing.
    void OnSave() override;
    // Hides the fill and cancels a running recharge, so the hint button never
    // stays disabled; the panel buttons go down and hover-open comes back.
    void OnReset() override;

    // Slides (or, at once, places) the panel buttons down.
    void HidePanelButtons(bool atOnce);
    // Slides the panel buttons up.
    void ShowPanelButtons();
    // Without animation: raised puts only the frame home; lowered puts the
    // frame and both panel buttons below their homes.
    void PlacePanelButtons(bool raised);
    bool ArePanelButtonsShown() const { return _panelButtonsShown; }
    // The secondary items panel runs the bar: no hover-open, the frame raised.
    void EnterSecondaryMode();
    // The secondary items panel has gone: hover-open as the level had it and,
    // unless the panel buttons are up, the frame down with them.
    void LeaveSecondaryMode();
    // While its panel is open, a panel button holds its mouse-over look and
    // the other one follows the mouse again.
    void HoldPanelButton(bool quest);
    // The panel button follows the mouse again.
    void ReleasePanelButton(bool quest);
    // The fill rises from the bottom over the duration; the hint button is
    // disabled until it is full.
    void StartHintRecharge(float durationSec);
    // A hint whose flight the player never saw land (the level went while it
    // flew) is not spent: the recharge it started ends at once, without the
    // ready effect, and the hint button takes presses again.
    void GiveHintBack();
    // The play screen has shown or hidden the bar's elements all at once (a
    // lock over the scene): the fill goes and comes with them, seen only
    // while a recharge runs (which waits while it is hidden), and the hint
    // button stays locked until the recharge ends.
    void FollowScreenElements(bool shown);

    bool IsRecharging() const { return _recharging; }
    bool IsHoverOpenEnabled() const { return _hoverOpenEnabled; }
    bool IsHintVisible() const { return _hintVisible; }
    bool IsHintEnabled() const { return _hintEnabled; }
    // The "hint_ready" effect while it plays; null otherwise.
    const Ptr<ParticleElement>& GetReadyEffect() const { return _readyEffect; }

protected:
    ~BasePlayScreenButtons() override;

private:
    void OnMenuClicked(const UIEvent& event);
    void OnPartsClicked(const UIEvent& event);
    void OnInventoryClicked(const UIEvent& event);
    void OnHintClicked(const UIEvent& event);
    void OnTaskClicked(const UIEvent& event);
    // The shared body of the two panel buttons; quest chooses the roles.
    void OnPanelButtonClicked(const UIEvent& event, bool quest);
    // Raises the panel buttons, opens the panel and holds its button's look.
    void OpenPanelFromHover(bool quest);
    void UpdateHintRecharge();
    void UpdateHoverOpen();
    void UpdateReadyEffect();
    // The pause or escape screen is up or input is blocked.
    static bool IsHalted();
    static bool IsLeftPress(const UIEvent& event);
    static bool IsItemCarried();

    void SlideIn(const char* name, const Math::float2& home, bool atOnce);
    void SlideOut(const char* name, const Math::float2& home, bool atOnce);
    void SlideOutPanelButtons(bool atOnce);
    void SlideInPanelButtons(bool atOnce);
    void PlayClickSound();
    static void PlayEffect(const char* sound);

    Ptr<Window> GetWindow() const;
    // A direct child of the window's root canvas; a missing one is fatal.
    Ptr<Element> Child(const char* name) const;
    Ptr<Button> ButtonChild(const char* name) const;

    bool _hintVisible = true;
    bool _hintEnabled = true;
    bool _recharging = false;
    Ptr<Element> _hintFill;
    Ptr<ParticleElement> _readyEffect;
    Math::float2 _fillPosition;
    Math::float4 _fillUV;
    Math::float2 _fillSize;
    bool _panelButtonsShown = false;
    Math::float2 _inventoryHome;
    Math::float2 _partsHome;
    Math::float2 _frameHome;
    bool _hoverOpenEnabled = false;
    // What the level allows, for the end of the secondary mode.
    bool _hoverOpenOnLevel = false;
    bool _secondaryMode = false;
};

CORVANE_REGISTER_CLASS(BasePlayScreenButtons);
