#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "ui/Element.h"
#include "views/ViewManager.h"

#include <cstdint>

namespace Db {
class Reader;
}
namespace Actions {
class SetEnable;
}
namespace W2DGameFeature {
class StartAddingItemToInventoryMsg;
class RemovingItemFromInventory;
class HotSpotFeeded;
class Hint;
} // namespace W2DGameFeature

class Text;

// The play screen's parts panel: a strip at the bottom of the screen that
// shows the pieces of the composite items of the current level group (a main
// level and its close-ups). A found part flies from the scene into its slot;
// the last part of a set brings out the completed item, which spins out of
// the panel into the quest panel. The panel slides up and down with the bar,
// closes itself a while after an arrival, shows a tooltip and can point the
// player to a part. It is also the base of the hidden-object list and the
// secondary items panels, which reuse its records and its hooks.
class BasePartsInventoryView : public ViewManager {
    CORVANE_DECLARE_CLASS(BasePartsInventoryView);

public:
    // One announced part (or, in subclasses, item) on its way into the panel.
    struct PartRecord {
        Util::Guid guid;
        // Stays in the panel: named after the part followed by "_picto".
        Ptr<Element> picture;
        // Flies from the scene into the panel.
        Ptr<Element> bigPicture;
        Ptr<Element> flightEffect;
        // Free for the subclasses.
        Ptr<Element> effect;
        // Set when the record needs no more frame updates.
        bool done = false;
        int32_t phase = 0;
        Util::String name;
        // First letter upper case.
        Util::String displayName;
    };

    enum CompletedState : int32_t {
        CompletedWaiting = 0,
        CompletedLeaving = 2,
        CompletedDropping = 3,
    };

    // One set's completed item, animated out of the panel.
    struct CompletedItemRecord {
        Ptr<Element> element;
        int32_t state = CompletedWaiting;
    };

    // A part's flight phase in this class.
    static constexpr int32_t kPhaseFlying = 2;
    static constexpr int kSlotCount = 5;
    // The closed panel sits this far below its open place.
    static constexpr float kSlideOffset = 90.0f;
    static constexpr float kSlideSec = 0.4f;
    static constexpr double kArrivalCloseSec = 1.0;
    static constexpr double kShowCloseSec = 4.0;
    static constexpr int kWindowOrder = 1080000;
    static constexpr int kBackgroundOrder = 1051000;
    static constexpr int kPictureOrder = 1700000;
    static constexpr int kModelOrder = 1790000;
    static constexpr int kTooltipOrder = 2000000;
    static constexpr int kTooltipTextOrder = 2000001;
    static constexpr int kFoundMarkerOffset = 10000;
    // The panel area the 4 s close timer waits on, bounds included.
    static constexpr float kAreaLeft = 122.0f;
    static constexpr float kAreaTop = 679.0f;
    static constexpr float kAreaRight = 897.0f;
    static constexpr float kAreaBottom = 768.0f;
    static constexpr float kFlightMinSec = 0.5f;
    static constexpr float kFlightMaxSec = 1.2f;
    static constexpr float kLeaveSec = 0.6f;
    static constexpr float kDropSec = 0.2f;
    static constexpr float kLeaveX = 680.0f;
    static constexpr float kLeaveY = 660.0f;
    static constexpr float kDropX = 680.0f;
    static constexpr float kDropY = 637.0f;
    static constexpr const char* kFlightEffect = "item_fly";
    static constexpr const char* kArrivalEffect = "part_in_inventory";
    static constexpr const char* kCompleteSound = "item_completed";

    BasePartsInventoryView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Accepted ids, tooltip, group root, closed place, then the inventory port.
    void OnActivate() override;
    // Leaves the inventory's ports and empties everything but the group.
    void OnDeactivate() override;
    // Timers, completed items, flights and tooltip; nothing while the game
    // is paused or input is blocked.
    void OnFrame() override;
    // Builds the level group and the pictures, or refreshes their states.
    void OnLoad() override;
    // Ends every running animation at once and closes the panel.
    void OnSave() override;
    // Empties the pictures and marks a rebuild.
    void OnReset() override;
    // Open: at home, or sliding up with the bar.
    void Show() override;
    // Closed: 90 units below home. Clears keep-open and both close timers;
    // the view stays shown.
    void Hide() override;
    void DisableInput() override;
    // Frame and text both; the panel alone shows them, under the mouse.
    void HideTooltip();

    virtual void AttachToInventoryManager();
    virtual bool IsAttachedToInventoryManager() const { return _attachedToInventory; }
    // A completed item announced by the inventory goes to the quest panel.
    virtual void AddCompletedItem(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message);
    // An Item element from "wmdl:<name>.wmdl"; a model that does not load
    // gives an element of size 0.
    virtual Ptr<Element> CreateModelElement(const Util::String& modelName);
    virtual void OnHotSpotFeeded(const Ptr<W2DGameFeature::HotSpotFeeded>& message);
    // The picture's home (its place in the open panel) or current position;
    // (0, 0) for a name without a picture.
    virtual Math::float2 GetElementPosition(const Util::String& name, bool home) const;
    // Starts the part record of an announced item.
    virtual void StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message);
    virtual void OnItemRemoved(const Ptr<W2DGameFeature::RemovingItemFromInventory>& /*message*/) {}
    virtual void UpdateCompletedItems();
    // Advances the record at that index of the part records.
    virtual void UpdateFlight(int32_t index);
    // True when the panel pointed the player to a part.
    virtual bool GiveHint(const Ptr<W2DGameFeature::Hint>& message);

    void SetKeepOpen(bool keepOpen) { _keepOpen = keepOpen; }
    bool IsKeepOpen() const { return _keepOpen; }

    // Seconds for a flight between the points: 400 units a second, 0.5 s to 1.2 s.
    static float ComputeFlightDuration(float x0, float y0, float x1, float y1);
    // The set a picture or part name belongs to ("lens_1", "lens_1_light",
    // "part_lens_1", "lens_1_picto" -> "lens"). Elements belong to a set when
    // their set name is that set, never by a part of their name.
    static Util::String GetPictureSetName(const Util::String& pictureName);
    // The first part's normal or light picture ("lens_1", "lens_1_light").
    static bool IsFirstPart(const Util::String& pictureName);
    bool IsMouseOverPanelArea() const;
    // Slot 1 to 5 whose area holds the picture; -1 when none.
    int32_t FindSlot(const Util::String& pictureName) const;

    const Util::Array<PartRecord>& GetPartRecords() const { return _partRecords; }
    const Util::Dictionary<Util::String, Ptr<Element>>& GetPictures() const { return _pictures; }
    const Util::Dictionary<Util::String, bool>& GetShownByDefault() const { return _shownByDefault; }
    const Util::Dictionary<Util::String, Util::String>& GetDisplayTexts() const { return _displayTexts; }
    const Util::Dictionary<Util::String, Ptr<Element>>& GetCompleteItems() const { return _completeItems; }
    const Util::Dictionary<Util::String, Util::String>& GetCompleteItemTexts() const { return _completeItemTexts; }
    const Util::Dictionary<Util::String, CompletedItemRecord>& GetCompletedItems() const { return _completedItems; }
    const Util::Dictionary<int32_t, Util::String>& GetSlotSets() const { return _slotSets; }
    const Util::Dictionary<Util::String, int32_t>& GetSetPictureCounts() const { return _setPictureCounts; }
    const Util::Dictionary<Util::String, bool>& GetGroupRoles() const { return _groupRoles; }
    const Util::Array<Util::String>& GetGroupLevels() const { return _groupLevels; }
    const Util::String& GetGroupRoot() const { return _groupRoot; }
    bool IsRebuildPending() const { return _rebuildPending; }
    const Math::float2& GetHomePosition() const { return _homePosition; }
    bool IsArrivalPending() const { return _arrivalPending; }
    bool IsShowPending() const { return _showPending; }
    bool AreBarButtonsDisabled() const { return _barButtonsDisabled; }
    const Ptr<Element>& GetTooltip() const { return _tooltip; }
    const Ptr<Text>& GetTooltipText() const { return _tooltipText; }

protected:
    ~BasePartsInventoryView() override;

    // The window's root canvas; null before a window is attached.
    Ptr<Element> Canvas() const;
    // The first running game of the current level is a search list, which
    // answers the hints itself.
    static bool IsHiddenByNameGameLeading();

    void SetupTooltip();
    void UpdateTooltip();
    void UpdatePartRecords();
    void CheckSetCompletion(const Util::String& partName);
    bool AreAllPartsFound(const Util::String& partName) const;
    void RemoveSetElements(const Util::String& setName);
    void CompleteSet(const Util::String& setName);
    // True when the element was a child of the canvas.
    bool RemoveFromCanvas(const Ptr<Element>& element);
    void RemoveRecordElements(const PartRecord& record);

    void ClearPictures();
    // Pictures, records and every table but the group's roles and root.
    void ClearTables();
    void RemoveAllPictures();
    void LoadPictures();
    Util::Array<Ptr<Element>> CreatePictureElements(const Ptr<Db::Reader>& reader);
    void RefreshItems();
    CompletedItemRecord CreateCompletedItemElement(const Ptr<Db::Reader>& reader);
    void BuildSlotIndex();
    void UpdateFoundMarkers();
    void HideFoundMarkers();
    void RestoreHeldParts();
    // The group of the level from the levels' info texts; a level without a
    // marker is a group of its own.
    void BuildGroup(const Util::String& level);
    void RefreshPartRow(const Ptr<Db::Reader>& reader, const Util::String& name);
    void RefreshCompletedItemRow(const Ptr<Db::Reader>& reader, const Util::String& name);
    // The completed item's element at its own place, named after its set.
    Ptr<Element> CreateCompletedElement(const Ptr<Db::Reader>& reader, const Util::String& base);
    // Empties the three completed-item tables; a completed item on the
    // canvas leaves it.
    void DropCompletedItems();
    // The set's pictures (all, or only the hidden ones).
    int CountSetPictures(const Util::String& setName, bool hiddenOnly) const;
    // Normal, light and close-up picture of the part.
    void HidePartPictures(const Util::String& partName);
    // Arrived records of the Guid leave the panel.
    void DropArrivedRecords(const Util::Guid& guid);
    bool IsSetElement(const Ptr<Element>& element, const Util::String& setName) const;
    // The completed item is shown in the quest panel, which opens.
    void HandOverCompletedItem(const Util::String& setName);
    void HandleSetEnable(const Ptr<Actions::SetEnable>& action);
    Util::String TooltipTextFor(const Util::String& elementName) const;

    // The quest panel's side; none when there is no play screen.
    bool QuestAddItem(const Ptr<Element>& element, const Util::String& text);
    void QuestShowAddedItem(const Ptr<Element>& element);
    Util::Array<Util::String> QuestItemNames(bool removed) const;

    // The slide closing after an arrival or after Show.
    void CloseBySlide();
    void SetBarButtonsEnabled(bool enabled);
    // Hands the closed or opened canvas its place, sliding when the play
    // screen switches panels.
    void PlaceCanvas(const Math::float2& from, const Math::float2& to);

    bool _attachedToInventory = false;
    Util::Array<PartRecord> _partRecords;
    Util::Dictionary<Util::String, Ptr<Element>> _pictures;
    Util::Dictionary<Util::String, bool> _shownByDefault;
    Util::Dictionary<Util::String, Util::String> _displayTexts;
    Util::Dictionary<Util::String, Ptr<Element>> _completeItems;
    Util::Dictionary<Util::String, Util::String> _completeItemTexts;
    Util::Dictionary<Util::String, CompletedItemRecord> _completedItems;
    Util::Dictionary<int32_t, Util::String> _slotSets;
    Util::Dictionary<Util::String, int32_t> _setPictureCounts;
    Util::Dictionary<Util::String, bool> _groupRoles;
    Ptr<Element> _tooltip;
    Ptr<Text> _tooltipText;
    Util::String _groupRoot;
    Util::String _levelInfo;
    bool _rebuildPending = true;
    Util::Array<Util::String> _groupLevels;
    Math::float2 _homePosition{0.0f, 0.0f};
    bool _barButtonsDisabled = false;
    double _arrivalTime = 0.0;
    bool _arrivalPending = false;
    double _showTime = 0.0;
    bool _showPending = false;
    bool _keepOpen = false;
};

CORVANE_REGISTER_CLASS(BasePartsInventoryView);
