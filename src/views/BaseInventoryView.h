#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "views/ViewManager.h"

class Element;
class Text;

namespace Game {
class Entity;
}

namespace W2DGameFeature {
class Hint;
}

// The play screen's quest inventory panel: a strip at the bottom of the
// screen with the items the player carries for later use, five at a time,
// two arrows to page, a tooltip under the mouse and the hint search that
// points the player to where an item is used. The parts panel builds the
// item elements and hands them over (AddItem, then ShowAddedItem); the panel
// hears from the inventory manager, as one of its ports, when items leave
// the inventory or are dropped on hot spots. It slides up when shown and 90
// pixels down when hidden, and closes itself a while after it was opened or
// an item arrived.
class BaseInventoryView : public ViewManager {
    CORVANE_DECLARE_CLASS(BaseInventoryView);

public:
    static constexpr int kVisibleSlots = 5;
    static constexpr float kSlotOriginX = 245.0f;
    static constexpr float kSlotStep = 130.0f;
    static constexpr float kSlotMaxWidth = 120.0f;
    static constexpr float kRowHeight = 725.0f;
    static constexpr float kHiddenOffset = 90.0f;
    static constexpr float kSlideSec = 0.4f;
    static constexpr double kAutoCloseSec = 4.0;
    static constexpr double kCloseAfterAddSec = 1.0;
    static constexpr double kReminderSec = 40.0;
    static constexpr int kWindowDrawOrder = 1060000;
    static constexpr int kBackDrawOrder = 1050000;
    static constexpr int kTooltipDrawOrder = 2000000;
    static constexpr const char* kHotSpotHintText = "9E4DAFC8-B710-4821-AF55-ADC686D61FB3";
    static constexpr const char* kZoomSpotHintText = "82002975-CD4A-4226-B910-3B3C012E3A99";
    static constexpr const char* kNoHintText = "2D979219-1544-46df-BFCB-279E781B234B";
    static constexpr const char* kReminderText = "7D02B70F-0450-4c6a-A36F-3C6DFAF46528";
    // The layout element an item without a picture borrows its look from.
    static constexpr const char* kStandInName = "stand_in";

    BaseInventoryView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Fatal when the window lacks "back" or the button bar lacks "inventory"
    // or "parts": a panel without them cannot be switched or drawn.
    void OnActivate() override;
    void OnDeactivate() override;
    // Nothing happens while the pause or escape screen is up or input is
    // blocked: removals and timers wait.
    void OnFrame() override;
    void OnSave() override;
    // Empties the slots and hides the panel.
    void OnReset() override;
    void Show() override;
    // Also clears keep-open.
    void Hide() override;
    void DisableInput() override;
    // Frame and text both; the panel alone shows them, under the mouse.
    void HideTooltip();

    virtual bool IsAttachedToInventoryManager() const { return _attached; }
    // Queues the fed item for removal (through the panel's own HandleMessage).
    virtual void OnHotSpotFeeded(const Ptr<Messaging::Message>& message);
    // The hint search; sets the message's handled flag when a hint was given.
    virtual void ShowHint(const Ptr<W2DGameFeature::Hint>& message);
    virtual void OnRemovingItemFromInventory(const Ptr<Messaging::Message>& message);

    // Takes a ready item element (an Item carrying the item's Guid) into the
    // next slot; false when the Guid is there already. An element without a
    // picture (size 0) takes the look of the layout's "stand_in".
    bool AddItem(const Ptr<Element>& element, const Util::String& tooltip);
    // Puts an element that AddItem accepted into the window, with the arrival
    // effect, and reports the item found.
    void ShowAddedItem(const Ptr<Element>& element);
    // The slot elements' names, in slot order.
    Util::Array<Util::String> GetItemNames() const;
    Util::Array<Util::String> GetRemovedItemNames() const { return _removedNames; }
    // While set the panel does not close itself after a while.
    void SetKeepOpen(bool keepOpen);
    bool IsKeepOpen() const { return _keepOpen; }

    // The pixel position of the slot of the Guid; an unknown Guid takes the
    // next slot.
    Math::float2 GetSlotPosition(const Util::String& guid, bool shown);
    const Util::Array<Ptr<Element>>& GetSlots() const { return _slots; }
    const Util::Array<Util::String>& GetSlotGuids() const { return _slotGuids; }
    int GetFirstVisible() const { return _firstVisible; }
    bool IsShown() const { return _shown; }
    const Util::Array<Util::Guid>& GetRemovalQueue() const { return _removalQueue; }
    const Ptr<Element>& GetTooltipBackground() const { return _tooltipBackground; }
    const Ptr<Text>& GetTooltipText() const { return _tooltipText; }
    const Math::float2& GetHomePosition() const { return _homePosition; }
    bool IsCloseAfterAddArmed() const { return _closeAfterAddArmed; }
    bool IsAutoCloseArmed() const { return _autoCloseArmed; }

protected:
    ~BaseInventoryView() override;

private:
    void CreateTooltip();
    // Reads the layout's stand-in and takes it out of the window.
    void TakeStandIn();
    void GiveStandIn(const Ptr<Element>& element) const;
    void UpdateTooltip();
    void RunReminder();
    // An enabled item or hot spot, or a game of the current level running.
    static bool IsAnythingLeftToDo();
    // A message other than the reminder is up.
    static bool IsOtherMessageShown();
    static bool AnyEnabled(const char* category);
    void ProcessScrollRequests();
    bool FourVisibleAtHome() const;
    void ScrollLeft();
    void ScrollRight();
    void MoveSlot(const Ptr<Element>& element, float d);
    void UpdateSlotVisibility();
    // False when the entry waits for its element to arrive in the window.
    bool RemoveQueued(const Util::Guid& guid);
    // The hint for the items the panel holds; true when one was given.
    bool HintForItems();
    bool HintForItem(const Util::Guid& item);
    // The first hot spot of the level that needs no item; true when found.
    bool HintForFreeHotSpot();
    void GeneralHint();
    bool HintAllowed(const Ptr<W2DGameFeature::Hint>& message) const;
    void SetSwitchButtonsEnabled(bool enabled);
    void MoveRoot(const Math::float2& from, const Math::float2& to, bool slide);
    // Every slot at its home, or 90 pixels below it: where the row rests
    // when the panel stands open or closed.
    void PlaceSlotsAtRest(bool shown);
    // The slot's position where the row is now, also while the panel slides.
    Math::float2 SlotPlace(const Util::String& guid);
    Ptr<Element> RootElement() const;
    bool IsFrameBlocked() const;

    bool _attached = false;
    Util::Array<Ptr<Element>> _slots;
    Ptr<Element> _tooltipBackground;
    Ptr<Text> _tooltipText;
    bool _hasStandIn = false;
    Math::float4 _standInUV;
    Math::float2 _standInSize;
    // Held, so no later message can take its address.
    Ptr<W2DGameFeature::Hint> _lastUnansweredHint;
    Util::Array<Util::String> _slotGuids;
    Math::float2 _slotOrigin;
    Util::Guid _lastAddedGuid;
    float _rowHeight = kRowHeight;
    int _firstVisible = 0;
    bool _scrollLeftRequest = false;
    bool _scrollRightRequest = false;
    Util::Array<Util::Guid> _removalQueue;
    Util::Dictionary<Util::String, Util::String> _tooltips;
    Util::Array<Util::String> _removedNames;
    bool _scrollBackRequest = false;
    double _reminderStart = 0.0;
    bool _reminderRunning = false;
    Math::float2 _homePosition;
    bool _slideInPending = false;
    bool _buttonsHeld = false;
    bool _slideOutPending = false;
    double _closeAfterAddStart = 0.0;
    bool _closeAfterAddArmed = false;
    double _autoCloseStart = 0.0;
    bool _autoCloseArmed = false;
    bool _keepOpen = false;
    bool _shown = false;
};

CORVANE_REGISTER_CLASS(BaseInventoryView);
