/*
 * Keeps the row of collected items: it takes items in, scrolls and removes them, shows their
 * tooltips, closes the panel by timer and answers hint presses. Arrow presses and removals leave a
 * flag or a queue entry, and OnFrame carries them out once the row is ready. An item arrives in
 * two steps, AddItem to reserve its slot and ShowAddedItem to attach it to the window. _slots and
 * _slotGuids run in parallel, one index meaning one item, and _firstVisible is the index at the
 * left edge. Home positions are those of the open panel; the closed row lies kHiddenOffset lower.
 */
#include "views/BaseInventoryView.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Item.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "views/MessageManagerBase.h"
#include "w2d/PeepingManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BaseInventoryView, "BIRV", ViewManager);

namespace {

using namespace W2DGameFeature;

const char* const kHotSpotTable = "_Instance_HotSpot";
// The strip the mouse keeps the panel open over (pixels, bounds included).
constexpr float kMouseAreaLeft = 122.0f;
constexpr float kMouseAreaRight = 897.0f;
constexpr float kMouseAreaTop = 679.0f;
constexpr float kMouseAreaBottom = 768.0f;
// Right of this x the tooltip is placed to the left of the mouse instead of to its right; see
// UpdateTooltip.
constexpr float kTooltipFlipX = 700.0f;
constexpr uint32_t kTooltipAlign = 10;
const Math::float2 kArrivalEffectPosition(819.0f, 664.0f);

// Without a time source the time stands at 0, so a period measured as now minus start never runs
// out.
double Now() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

// Null for a missing element as well as for one that is no Item, so callers need a single check.
Item* AsItem(const Ptr<Element>& element) {
    return element.IsValid() && element->IsA(Item::RTTI) ? static_cast<Item*>(element.Get()) : nullptr;
}

// An element that is no Item gives a default Guid; HintForItems tests for validity before it uses
// the result.
Util::Guid ItemGuid(const Ptr<Element>& element) {
    const Item* item = AsItem(element);
    return item != nullptr ? item->GetGuid() : Util::Guid();
}

void ReleaseCursor() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->ReleaseCursorElement();
    }
}

// An entity by Guid, never failing: a broken reference in the level's data
// must not end the game on a hint press.
Ptr<Game::Entity> EntityByGuid(const Util::Guid& guid) {
    if (!guid.IsValid() || !EntityManager::HasInstance()) {
        return Ptr<Game::Entity>();
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
}

// An entity without the attribute counts as disabled.
bool IsEnabled(const Ptr<Game::Entity>& entity) {
    return entity->HasAttr(Attr::W2DEnabled) && entity->GetBool(Attr::W2DEnabled);
}

// Sends the query to the receiver and answers its handled flag.
bool Ask(Messaging::Port* receiver, const Ptr<Messaging::Message>& message) {
    if (receiver == nullptr) {
        return false;
    }
    receiver->HandleMessage(message);
    return message->Handled();
}

bool AskLevels(const Ptr<Messaging::Message>& message) {
    return Ask(LevelsManager::HasInstance() ? LevelsManager::Instance() : nullptr, message);
}

bool AskEntity(const Ptr<Game::Entity>& entity, const Ptr<Messaging::Message>& message) {
    return Ask(entity.IsValid() ? entity->GetDispatcher().Get() : nullptr, message);
}

// A text id that does not parse opens nothing.
void OpenMessage(const char* textId, float value) {
    const Util::Guid id = Util::Guid::FromStringStatic(textId);
    if (!id.IsValid() || !MessageManagerBase::HasInstance()) {
        return;
    }
    MessageManagerBase::Instance()->OpenMessageWindow(id, value);
}

// The configured sound replaces the built-in "hint" only if the configuration has one.
void PlayHintSound() {
    if (!SoundManager::HasInstance()) {
        return;
    }
    Ptr<StartEffect> effect = StartEffect::Create();
    effect->sound = "hint";
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("sounds", "hint")) {
        effect->sound = ConfigManager::Instance()->GetString("sounds", "hint");
    }
    SoundManager::Instance()->HandleMessage(effect.Cast<Messaging::Message>());
}

void SetScrollLocked(bool locked) {
    if (PeepingManagerBase::HasInstance()) {
        PeepingManagerBase::Instance()->SetScrollLocked(locked);
    }
}

} // namespace

BaseInventoryView::BaseInventoryView() = default;

BaseInventoryView::~BaseInventoryView() = default;

// The window's root canvas, or null while there is no window. Its position is what slides, and an
// animator on it means that a slide is under way.
Ptr<Element> BaseInventoryView::RootElement() const {
    if (_windows.IsEmpty() || !_windows[0].IsValid()) {
        return Ptr<Element>();
    }
    return _windows[0]->GetRootCanvas().Cast<Element>();
}

// While this holds, OnFrame does nothing at all: queued removals, scroll requests and pending
// closes wait for the first free frame.
bool BaseInventoryView::IsFrameBlocked() const {
    const InterfaceManagerBase* manager = InterfaceManagerBase::Instance();
    return manager != nullptr && (manager->IsPauseShown() || manager->IsEscapeShown() || manager->IsInputBlocked());
}

// The two buttons belong to the play screen's "buttons" window, not to this view. OnActivate
// insists on them, but here a missing screen, window or button is passed over, since this runs
// from OnFrame.
void BaseInventoryView::SetSwitchButtonsEnabled(bool enabled) {
    const BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr) {
        return;
    }
    const Ptr<Window> buttons = screen->FindWindow("buttons");
    if (!buttons.IsValid() || !buttons->GetRootCanvas().IsValid()) {
        return;
    }
    for (const char* name : {"inventory", "parts"}) {
        const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name);
        if (button.IsValid()) {
            button->SetEnabled(enabled);
        }
    }
}

void BaseInventoryView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(UIEvent::MessageId)) {
        const UIEvent& event = *message.Cast<UIEvent>();
        const Ptr<Element>& element = event.GetElement();
        // A left press on an arrow only notes the request; OnFrame scrolls once the visible items
        // are at home. The cursor lets go of its element first, because a carried item would not
        // be at home and would hold the scroll up.
        if (element.IsValid() && event.GetType() == UIEvent::kButtonDown && event.GetButton() == 0) {
            if (element->GetName() == "arrow_left") {
                ReleaseCursor();
                _scrollLeftRequest = true;
            } else if (element->GetName() == "arrow_right") {
                ReleaseCursor();
                _scrollRightRequest = true;
            }
        }
    } else if (message->CheckId(RemovingItemFromInventory::MessageId)) {
        OnRemovingItemFromInventory(message);
    } else if (message->CheckId(HotSpotFeeded::MessageId)) {
        OnHotSpotFeeded(message);
    } else if (message->CheckId(Hint::MessageId)) {
        const Ptr<Hint> hint = message.Cast<Hint>();
        // The parts-family panels hand an unanswered press on to this panel,
        // each of them: it answers "no hint" once per press, not once per panel.
        if (hint != _lastUnansweredHint && HintAllowed(hint)) {
            ShowHint(hint);
            _lastUnansweredHint = hint->Handled() ? Ptr<Hint>() : hint;
        }
    } else if (message->CheckId(WrongItemPlaced::MessageId)) {
        // A wrongly placed item is let go by the cursor; its slot and its entry in the row stay as
        // they are.
        ReleaseCursor();
    } else {
        ViewManager::HandleMessage(message);
    }
}

// Decides whether this panel may answer a press at all. A press already handled elsewhere, a level
// whose first running game is of type HiddenByName, and a level listed in the configuration are
// refused; a refused press is not remembered as unanswered.
bool BaseInventoryView::HintAllowed(const Ptr<Hint>& message) const {
    if (message->Handled()) {
        return false;
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    if (const MiniGamesManagerBase* games = MiniGamesManagerBase::Instance()) {
        const Util::Array<Ptr<MiniGame>> running = games->GetActiveMiniGames(level);
        if (!running.IsEmpty() && running[0]->GetType() == MiniGame::HiddenByName) {
            return false;
        }
    }
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("content", "no_hint_levels")) {
        // The list is split at semicolons and compared by whole name: "attic;cellar" would silence
        // the hints in "attic" and in "cellar", but not in "cellar2".
        const Util::Array<Util::String> levels =
            ConfigManager::Instance()->GetString("content", "no_hint_levels").Tokenize(";", '"');
        for (const Util::String& name : levels) {
            if (name == level) {
                return false;
            }
        }
    }
    return true;
}

void BaseInventoryView::OnActivate() {
    Game::Manager::OnActivate();
    for (const Messaging::Id* id : {&StartAddingItemToInventoryMsg::MessageId, &RemovingItemFromInventory::MessageId,
                                    &HotSpotFeeded::MessageId, &WrongItemPlaced::MessageId, &ReturnItem::MessageId}) {
        RegisterMessage(*id);
    }
    const Ptr<Window> window = _windows.IsEmpty() ? Ptr<Window>() : _windows[0];
    // The panel cannot be drawn or switched without these: say so now, by name.
    const Ptr<Element> back = BasePlayScreenView::RequireElement(*this, window, "back");
    if (const BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        const Ptr<Window> buttons = screen->FindWindow("buttons");
        BasePlayScreenView::RequireElement(*this, buttons, "inventory");
        BasePlayScreenView::RequireElement(*this, buttons, "parts");
    }
    CreateTooltip();
    TakeStandIn();
    window->SetLayer(kWindowDrawOrder);
    // The layout's position is taken as the open one. It has to be read before the Hide below,
    // which moves the root to this position plus kHiddenOffset; read later, the closed place would
    // become the home.
    _homePosition = RootElement()->GetPosition();
    back->SetLayer(kBackDrawOrder);
    back->SetRenderDirty();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        // With switching off, the Hide below puts the panel in its closed place at once instead of
        // sliding it there.
        screen->SetPanelSwitching(false);
    }
    Hide();
    if (InventoryManager::HasInstance()) {
        InventoryManager* inventory = InventoryManager::Instance();
        const Ptr<Messaging::Port> self(this);
        // The port is attached once; a view already known to the inventory manager is not added a
        // second time.
        if (!inventory->HasPort(self)) {
            inventory->AttachPort(self);
            _attached = true;
        }
    }
}

// Prepares the tooltip from the layout's background and a text made here. A layout without
// "tooltipInventory" gets no tooltip: _tooltipText stays unset and UpdateTooltip stops at the
// missing background.
void BaseInventoryView::CreateTooltip() {
    const Ptr<Element> root = RootElement();
    _tooltipBackground = root->FindChild("tooltipInventory");
    if (!_tooltipBackground.IsValid()) {
        return;
    }
    _tooltipBackground->SetVisible(false);
    _tooltipBackground->SetLayer(kTooltipDrawOrder);
    _tooltipBackground->SetRenderDirty();
    Math::float4 colour(0.0f, 0.0f, 0.0f, 255.0f);
    Util::String font("default");
    if (ConfigManager::HasInstance()) {
        const ConfigManager* config = ConfigManager::Instance();
        if (config->HasAttr("inventory", "tooltip_colour")) {
            colour = config->GetFloat4("inventory", "tooltip_colour");
        }
        if (config->HasAttr("inventory", "tooltip_font")) {
            font = config->GetString("inventory", "tooltip_font");
        }
    }
    // The configuration gives colours from 0 to 255, the text takes 0 to 1: the default (0, 0, 0,
    // 255) becomes (0, 0, 0, 1), opaque black.
    colour = colour * (1.0f / 255.0f);
    _tooltipText = Text::Create();
    _tooltipText->SetFontName(font);
    _tooltipText->SetColor(colour);
    // One layer above the background, or the background could cover the words.
    _tooltipText->SetLayer(kTooltipDrawOrder + 1);
    _tooltipText->SetVisible(false);
    // The text lies over the slots it describes; the mouse must reach them.
    _tooltipText->SetIgnoreInput(true);
    root->AttachChild(_tooltipText.Cast<Element>());
}

// Takes the view off the inventory manager's ports and lets go of the items and the tooltip parts
// before the base class deactivates. The order matters for anything the manager might still send
// to a view without slots.
void BaseInventoryView::OnDeactivate() {
    if (InventoryManager::HasInstance()) {
        InventoryManager* inventory = InventoryManager::Instance();
        const Ptr<Messaging::Port> self(this);
        if (inventory->HasPort(self)) {
            inventory->RemovePort(self);
        }
    }
    _attached = false;
    _slots.Clear();
    _slotGuids.Clear();
    _tooltips.Clear();
    _removedNames.Clear();
    _tooltipBackground = nullptr;
    _tooltipText = nullptr;
    ViewManager::OnDeactivate();
}

void BaseInventoryView::OnSave() {
    Game::Manager::OnSave();
    // Items caught in flight are stopped first, or their animators could move them again after
    // PlaceSlotsAtRest has put them in the closed row.
    for (const Ptr<Element>& slot : _slots) {
        slot->SetAnimator(nullptr);
    }
    // The panel counts as closed from here on, so it is closed, also when
    // caught in a slide: a slide left running would carry it on while the
    // next level loads and stand it open over a room that thinks it closed.
    const Ptr<Element> root = RootElement();
    if (root.IsValid()) {
        root->SetAnimator(nullptr);
        root->MoveTo(Math::float2(_homePosition.x(), _homePosition.y() + kHiddenOffset));
    }
    // Closed without a slide, so nothing is left for OnFrame to finish: both pending flags are
    // cleared along with the placing.
    PlaceSlotsAtRest(false);
    _slideInPending = false;
    _slideOutPending = false;
    _shown = false;
}

void BaseInventoryView::OnReset() {
    Game::Manager::OnReset();
    const Ptr<Element> root = RootElement();
    // An item that AddItem has taken but ShowAddedItem has not yet attached is no child of the
    // root, hence the test before the removal.
    for (const Ptr<Element>& slot : _slots) {
        if (root.IsValid() && root->HasChild(slot)) {
            root->RemoveChild(slot);
        }
    }
    _slots.Clear();
    _slotGuids.Clear();
    _removalQueue.Clear();
    _removedNames.Clear();
    _tooltips.Clear();
    // The row starts again from its first slot, and scroll requests meant for the old row are
    // dropped with it.
    _firstVisible = 0;
    _scrollLeftRequest = false;
    _scrollRightRequest = false;
    _scrollBackRequest = false;
    Hide();
}

// Moves the panel to its new place, at once or over kSlideSec. "from" matters for a slide only.
// The slots are not placed here: callers do that themselves for a jump, or leave a pending flag
// for OnFrame to do it when the slide ends.
void BaseInventoryView::MoveRoot(const Math::float2& from, const Math::float2& to, bool slide) {
    const Ptr<Element> root = RootElement();
    if (!root.IsValid()) {
        return;
    }
    if (!slide) {
        // A slide under way would carry the panel on from its new place.
        root->SetAnimator(nullptr);
        root->MoveTo(to);
        return;
    }
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(from.x(), from.y(), to.x(), to.y(), kSlideSec);
    root->SetAnimator(animator);
    // The bar's buttons are off during the slide; _buttonsHeld tells OnFrame that it has to
    // release them when the root stands still.
    SetSwitchButtonsEnabled(false);
    _buttonsHeld = true;
}

// Puts each item on its home position, or kHiddenOffset below it for a closed panel. The home
// position itself does not change, so calling this repeatedly adds no further drop. Elements that
// are no Item stay where they are.
void BaseInventoryView::PlaceSlotsAtRest(bool shown) {
    const float drop = shown ? 0.0f : kHiddenOffset;
    for (const Ptr<Element>& slot : _slots) {
        if (const Item* item = AsItem(slot)) {
            const Math::float2 home = item->GetHomePosition();
            slot->SetPosition(Math::float2(home.x(), home.y() + drop));
        }
    }
}

// Opens the panel, sliding if the play screen is switching panels and jumping otherwise. After a
// slide the row is put in place by OnFrame, after a jump right here. The auto-close period starts
// anew with each call unless the panel is to be kept open.
void BaseInventoryView::Show() {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen != nullptr) {
        screen->SetQuestPanelShown(true);
    }
    ViewManager::Show();
    const bool slide = screen != nullptr && screen->IsPanelSwitching();
    const Math::float2 hidden(_homePosition.x(), _homePosition.y() + kHiddenOffset);
    MoveRoot(hidden, _homePosition, slide);
    _slideInPending = slide;
    if (!slide) {
        // A slide-out that was cut short must not lower the row under the panel that now stands
        // open.
        _slideOutPending = false;
        PlaceSlotsAtRest(true);
    }
    if (!_keepOpen) {
        _autoCloseArmed = true;
        _autoCloseStart = Now();
    }
    _shown = true;
}

// Closes the panel and cancels everything that belonged to its being open: the keep-open request,
// both close timers and the tooltip. Keep-open therefore lasts for one opening and must be set
// again for the next.
void BaseInventoryView::Hide() {
    _keepOpen = false;
    _closeAfterAddArmed = false;
    _closeAfterAddStart = 0.0;
    _autoCloseArmed = false;
    _autoCloseStart = 0.0;
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    const bool slide = screen != nullptr && screen->IsPanelSwitching();
    const Ptr<Element> root = RootElement();
    const Math::float2 hidden(_homePosition.x(), _homePosition.y() + kHiddenOffset);
    // The slide starts where the panel is now, not at its home, so closing it halfway through a
    // slide-in makes no jump.
    MoveRoot(root.IsValid() ? root->GetPosition() : hidden, hidden, slide);
    _slideOutPending = slide;
    if (!slide) {
        // A slide-in cut short must not raise the row over the closed panel.
        _slideInPending = false;
        PlaceSlotsAtRest(false);
    }
    if (screen != nullptr) {
        screen->SetQuestPanelShown(false);
    }
    HideTooltip();
    _shown = false;
    // The windows stay up so that the slide shows; the panel lies below the
    // screen. The view counts as hidden for the play screen and its bar.
    _visible = false;
}

void BaseInventoryView::DisableInput() {
    ViewManager::DisableInput();
    HideTooltip();
}

void BaseInventoryView::HideTooltip() {
    if (_tooltipBackground.IsValid()) {
        _tooltipBackground->SetVisible(false);
    }
    if (_tooltipText.IsValid()) {
        _tooltipText->SetVisible(false);
    }
}

// Either value cancels a close waiting after an added item. The auto-close timer is left alone: to
// keep it from being armed, this has to be called before Show.
void BaseInventoryView::SetKeepOpen(bool keepOpen) {
    _keepOpen = keepOpen;
    _closeAfterAddArmed = false;
    _closeAfterAddStart = 0.0;
}

// An item used up on a hot spot leaves the row by the same route as any other removal, through
// HandleMessage and the queue.
void BaseInventoryView::OnHotSpotFeeded(const Ptr<Messaging::Message>& message) {
    Ptr<RemovingItemFromInventory> removing = RemovingItemFromInventory::Create();
    removing->guid = message.Cast<HotSpotFeeded>()->item;
    HandleMessage(removing.Cast<Messaging::Message>());
}

// Only queues the item. OnFrame takes it out, so the row does not change while a message is being
// delivered.
void BaseInventoryView::OnRemovingItemFromInventory(const Ptr<Messaging::Message>& message) {
    _removalQueue.Append(message.Cast<RemovingItemFromInventory>()->guid);
}

// Gives the place of an item's slot in the open or closed row. An unknown guid is appended to
// _slotGuids and so receives the next index: asking for a position is what registers an item. With
// _firstVisible at 2, index 3 lies one step right of the origin and index 1 one step left of it.
Math::float2 BaseInventoryView::GetSlotPosition(const Util::String& guid, bool shown) {
    _slotOrigin = Math::float2(kSlotOriginX, shown ? _rowHeight : _rowHeight + kHiddenOffset);
    int index = _slotGuids.FindIndex(guid);
    if (index == -1) {
        _slotGuids.Append(guid);
        index = _slotGuids.Size() - 1;
    }
    return Math::float2(_slotOrigin.x() + kSlotStep * static_cast<float>(index - _firstVisible), _slotOrigin.y());
}

// Where an item belongs at this moment, also during a slide: if the root is still 40 px below its
// home, the item is placed 40 px below the open row. Like GetSlotPosition, it registers an unknown
// guid.
Math::float2 BaseInventoryView::SlotPlace(const Util::String& guid) {
    const Math::float2 slot = GetSlotPosition(guid, _shown);
    const Ptr<Element> root = RootElement();
    if (!root.IsValid() || !root->GetAnimator().IsValid()) {
        return slot;
    }
    // The slide carries the row along with the panel: put at the row's rest,
    // an item arriving mid-slide would be carried past it, over the room.
    return Math::float2(slot.x(), _rowHeight + root->GetPosition().y() - _homePosition.y());
}

// First step of an arrival: reserves the slot, fits the picture and tells the inventory manager,
// but does not attach the element to the window. False means that there was no element or that its
// item is in the row already. ShowAddedItem must follow, as it attaches the item and unlocks the
// scrolling that is locked here.
bool BaseInventoryView::AddItem(const Ptr<Element>& element, const Util::String& tooltip) {
    SetSwitchButtonsEnabled(false);
    if (!element.IsValid()) {
        return false;
    }
    const Util::Guid guid = ItemGuid(element);
    const Util::String guidText = guid.AsString();
    // This test has to come before the first call of SlotPlace, which enters the guid itself;
    // after it, every item would look like a duplicate.
    if (_slotGuids.FindIndex(guidText) != -1) {
        return false;
    }
    SetScrollLocked(true);
    _slots.Append(element);
    // Tooltips are kept by element name, not by guid: of two items with the same name, the later
    // one sets the text for both.
    if (_tooltips.Contains(element->GetName())) {
        _tooltips[element->GetName()] = tooltip;
    } else {
        _tooltips.Add(element->GetName(), tooltip);
    }
    _lastAddedGuid = guid;

    // This call also appends the guid to _slotGuids, matching the append to _slots above. Both
    // arrays must grow together, because RemoveQueued shifts them by the same index.
    element->SetPosition(SlotPlace(guidText));
    if (element->GetSize().x() <= 0.0f || element->GetSize().y() <= 0.0f) {
        GiveStandIn(element);
    }
    Math::float2 size = element->GetSize();
    // Too wide an item is scaled down on both axes, so its proportions stay: at twice
    // kSlotMaxWidth, width and height are both halved. Height alone sets no limit.
    if (size.x() > kSlotMaxWidth) {
        const float scale = size.x() / kSlotMaxWidth;
        size = Math::float2(size.x() / scale, size.y() / scale);
    }
    // Sizes come back from the normalised geometry a rounding short of the
    // whole pixel they were set to; truncating that would lose a pixel.
    constexpr float kRounding = 0.001f;
    // A width that comes back as 63.9999 becomes 64.0009 and is cut to 64; without the addition it
    // would be cut to 63.
    element->SetSize(Math::float2(static_cast<float>(static_cast<int>(size.x() + kRounding)),
                                  static_cast<float>(static_cast<int>(size.y() + kRounding))));
    if (Item* item = AsItem(element)) {
        // The home is taken from the open row even if the panel is closed or sliding, since
        // PlaceSlotsAtRest adds the drop for the closed panel itself.
        item->SetHomePosition(GetSlotPosition(guidText, true));
    }
    // The new item is the last in the row, so while the row is not scrolled it is visible if the
    // whole row fits. ShowAddedItem works visibility out again with the scroll position.
    element->SetVisible(_slots.Size() <= kVisibleSlots);
    element->SetPickable(true);
    if (InventoryManager::HasInstance()) {
        InventoryManager::Instance()->AddItemByGuid(guid);
    }
    return true;
}

void BaseInventoryView::TakeStandIn() {
    // Only its look is kept: left in the window, the play screen's wholesale
    // show of its panels' elements would stand it in the middle of the screen.
    const Ptr<Element> root = RootElement();
    const Ptr<Element> standIn = root->FindChild(kStandInName);
    if (!standIn.IsValid()) {
        return;
    }
    _hasStandIn = true;
    _standInUV = standIn->GetUVRect();
    _standInSize = standIn->GetSize();
    root->RemoveChild(standIn);
}

void BaseInventoryView::GiveStandIn(const Ptr<Element>& element) const {
    // A picture a world names and the data no longer has (its player was warned
    // when the world was read) would leave an empty slot, with nothing to see
    // or to carry: the item wears the stand-in, drawn from the panel's picture.
    if (!_hasStandIn) {
        return;
    }
    element->SetTextureName(Util::String());
    element->SetUVRect(_standInUV);
    element->SetSize(_standInSize);
}

// Second step of an arrival, after AddItem: attaches the item, plays the arrival effect once and
// reports the item as found. An element that is already a child of the root is ignored, so a
// repeated call neither reports the item twice nor starts a second effect.
void BaseInventoryView::ShowAddedItem(const Ptr<Element>& element) {
    const Ptr<Element> root = RootElement();
    if (!element.IsValid() || !root.IsValid() || root->HasChild(element)) {
        return;
    }
    Ptr<ParticleElement> effect = ParticleElement::Create();
    effect->SetEffect("item_added");
    effect->SetLoop(false);
    effect->SetPosition(kArrivalEffectPosition);
    UpdateSlotVisibility();
    // The place is worked out again, because the panel may have moved or the row scrolled since
    // AddItem.
    element->SetPosition(SlotPlace(ItemGuid(element).AsString()));
    root->AttachChild(effect.Cast<Element>());
    root->AttachChild(element);
    if (InventoryManager::HasInstance()) {
        InventoryManager::Instance()->SendItemFound(ItemGuid(element));
    }
    SetScrollLocked(false);
    // An open panel closes itself kCloseAfterAddSec from now, and each further arrival restarts
    // that period. A panel that is closed or kept open has nothing to wait for and gets its
    // buttons back at once.
    if (!_keepOpen && _shown) {
        _closeAfterAddArmed = true;
        _closeAfterAddStart = Now();
    } else {
        SetSwitchButtonsEnabled(true);
    }
}

// The names in row order, including items scrolled out of view and those not yet attached.
Util::Array<Util::String> BaseInventoryView::GetItemNames() const {
    Util::Array<Util::String> names;
    for (const Ptr<Element>& slot : _slots) {
        names.Append(slot->GetName());
    }
    return names;
}

// The order of the steps matters: a removal comes before the scrolling, so that the gap it leaves
// can be closed in the same frame, and slides are finished before the timers may start a new one.
void BaseInventoryView::OnFrame() {
    if (IsFrameBlocked()) {
        return;
    }
    // A removal whose element has not arrived yet keeps its place in the
    // queue, but must not hold up the ones behind it.
    for (int i = 0; i < _removalQueue.Size(); i++) {
        // At most one item leaves per frame. With A still on its way and B attached, A answers
        // false and stays queued, B is removed, and the loop ends before the shortened queue is
        // read again.
        if (RemoveQueued(_removalQueue[i])) {
            _removalQueue.EraseIndex(i);
            break;
        }
    }
    // Index of the last slot in view. Requests are worked off only if that slot is filled and its
    // item is not in flight; the remaining visible slots are checked by FourVisibleAtHome.
    const int lastVisible = _firstVisible + kVisibleSlots - 1;
    if (lastVisible < _slots.Size() && !_slots[lastVisible]->GetAnimator().IsValid()) {
        ProcessScrollRequests();
    }
    // The scrolled row has exactly one empty slot at its right end. With _firstVisible at 1 and
    // kVisibleSlots items, the view covers indices 1 to kVisibleSlots, but the last item has index
    // kVisibleSlots - 1; one step back fills the gap.
    if (_firstVisible > 0 && _slots.Size() == _firstVisible + kVisibleSlots - 1) {
        _scrollBackRequest = true;
    }
    if (_scrollBackRequest) {
        ScrollLeft();
        _scrollBackRequest = false;
    }
    UpdateTooltip();
    RunReminder();

    const Ptr<Element> root = RootElement();
    const bool rootStill = !root.IsValid() || !root->GetAnimator().IsValid();
    // This block has to stay ahead of the slide-out below. If a slide-in was turned round by a
    // sliding Hide, both flags are set when the panel stops, and the later placing, the closed
    // one, must win.
    if (_slideInPending && rootStill) {
        PlaceSlotsAtRest(true);
        _slideInPending = false;
    }
    const BasePlayScreenView* screen = BasePlayScreenView::Instance();
    // If the panel was opened again before the slide-out had ended, the play screen reports it as
    // shown, and the row must not be lowered.
    if (_slideOutPending && rootStill && (screen == nullptr || !screen->IsQuestPanelShown())) {
        PlaceSlotsAtRest(false);
        _slideOutPending = false;
    }
    if (rootStill && _buttonsHeld) {
        SetSwitchButtonsEnabled(true);
        _buttonsHeld = false;
    }
    bool flying = false;
    // One item in flight is enough to keep the bar's buttons off.
    for (const Ptr<Element>& slot : _slots) {
        flying = flying || slot->GetAnimator().IsValid();
    }
    SetSwitchButtonsEnabled(!flying);

    const double now = Now();
    if (_closeAfterAddArmed && now - _closeAfterAddStart > kCloseAfterAddSec) {
        if (BasePlayScreenView* playScreen = BasePlayScreenView::Instance()) {
            // Switching is turned on first, since Show and Hide slide only while the play screen
            // says that it is switching panels.
            playScreen->SetPanelSwitching(true);
            playScreen->HideQuestPanel(false);
        }
        _closeAfterAddArmed = false;
        _closeAfterAddStart = 0.0;
        // The panel is closing already, so the auto-close timer is cleared too, or it would ask
        // for a second close.
        _autoCloseArmed = false;
        _autoCloseStart = 0.0;
    }
    // The shorter-lived close after an arrival has priority: as long as it is armed, this timer
    // waits.
    if (_autoCloseArmed && !_closeAfterAddArmed && now - _autoCloseStart > kAutoCloseSec) {
        const UI::MouseReading* mouse = UI::Mouse();
        // A mouse at (500, 700) keeps the panel open, one at (500, 600) does not, and no mouse
        // reading counts as not over it. The timer stays armed meanwhile, so once the period is
        // over the panel closes on the first frame that finds the mouse outside.
        const bool over = mouse != nullptr && mouse->pixelPosition.x() >= kMouseAreaLeft &&
                          mouse->pixelPosition.x() <= kMouseAreaRight && mouse->pixelPosition.y() >= kMouseAreaTop &&
                          mouse->pixelPosition.y() <= kMouseAreaBottom;
        if (!over) {
            if (BasePlayScreenView* playScreen = BasePlayScreenView::Instance()) {
                playScreen->SetPanelSwitching(true);
                playScreen->HideQuestPanel(false);
            }
            _autoCloseArmed = false;
            _autoCloseStart = 0.0;
        }
    }
    Game::Manager::OnFrame();
}

// Takes one queued item out of the row and closes the gap. The answer says whether the queue entry
// is done with: true also for an item that is not in the row, false for one that is in the row but
// not yet attached, which OnFrame tries again later.
bool BaseInventoryView::RemoveQueued(const Util::Guid& guid) {
    int slot = -1;
    for (int i = 0; i < _slots.Size() && slot == -1; i++) {
        if (ItemGuid(_slots[i]) == guid) {
            slot = i;
        }
    }
    if (slot == -1) {
        return true;
    }
    // The element is held by a pointer of its own, because the shifting below overwrites its slot.
    const Ptr<Element> element = _slots[slot];
    const Ptr<Element> root = RootElement();
    if (!root.IsValid() || !root->HasChild(element)) {
        return false;
    }
    root->RemoveChild(element);
    _removedNames.Append(element->GetName());
    const int k = _slotGuids.FindIndex(guid.AsString());
    if (k != -1) {
        // Everything behind the gap moves down by one and the doubled last entry is cut off: A B C
        // D without B becomes A C D D, then A C D. Both arrays are shifted alike to stay parallel.
        for (int i = k; i + 1 < _slotGuids.Size(); i++) {
            _slotGuids[i] = _slotGuids[i + 1];
            if (i + 1 < _slots.Size()) {
                _slots[i] = _slots[i + 1];
                _slots[i]->SetUpdateWhenHidden(true);
            }
        }
        _slotGuids.EraseIndex(_slotGuids.Size() - 1);
        _slots.EraseIndex(_slots.Size() - 1);
        // Places follow from the index again, for the whole row. Only x is set; y is kept, so this
        // holds for an open, closed or sliding panel.
        for (int i = 0; i < _slots.Size(); i++) {
            const Ptr<Element>& moved = _slots[i];
            const float x = kSlotOriginX + kSlotStep * static_cast<float>(i - _firstVisible);
            moved->SetPosition(Math::float2(x, moved->GetPosition().y()));
            if (Item* item = AsItem(moved)) {
                item->SetHomePosition(Math::float2(x, item->GetHomePosition().y()));
            }
        }
        UpdateSlotVisibility();
        // The view reaches past the end of the row, as with kVisibleSlots + 1 items left and
        // _firstVisible at 2. OnFrame sees the flag later in the same frame and scrolls back one
        // step.
        if (_slots.Size() > kVisibleSlots && _slots.Size() - _firstVisible < kVisibleSlots) {
            _scrollBackRequest = true;
        }
    }
    return true;
}

// Checks the visible slots except the last one, which OnFrame has tested for an animator before it
// comes here. Scrolling changes home positions, so an item still away from home has to return
// first.
bool BaseInventoryView::FourVisibleAtHome() const {
    for (int i = _firstVisible; i < _firstVisible + kVisibleSlots - 1 && i < _slots.Size(); i++) {
        const Item* item = AsItem(_slots[i]);
        if (item != nullptr && !item->IsAtHome()) {
            return false;
        }
    }
    return true;
}

// If an item is away from home, the requests are kept and tried again in a later frame. Afterwards
// they are cleared even if the row was at its end and did not move. Repeated presses in between
// count as one, since each arrow has a single flag.
void BaseInventoryView::ProcessScrollRequests() {
    if (!FourVisibleAtHome()) {
        return;
    }
    if (_scrollLeftRequest) {
        ScrollLeft();
        _scrollLeftRequest = false;
    }
    if (_scrollRightRequest) {
        ScrollRight();
        _scrollRightRequest = false;
    }
}

// Brings the previous item into view: the view's start goes down by one while every item moves one
// step to the right. Nothing happens at the start of the row.
void BaseInventoryView::ScrollLeft() {
    if (_firstVisible <= 0) {
        return;
    }
    _firstVisible--;
    for (const Ptr<Element>& slot : _slots) {
        MoveSlot(slot, 1.0f);
    }
    UpdateSlotVisibility();
}

void BaseInventoryView::ScrollRight() {
    // The last possible start is the row's size less kVisibleSlots: with two items more than fit,
    // _firstVisible ends at 2.
    if (_slots.Size() <= kVisibleSlots || _firstVisible >= _slots.Size() - kVisibleSlots) {
        return;
    }
    _firstVisible++;
    for (const Ptr<Element>& slot : _slots) {
        MoveSlot(slot, -1.0f);
    }
    UpdateSlotVisibility();
}

// Moves an item by d steps, 1 to the right and -1 to the left. Its home moves with it, or
// PlaceSlotsAtRest would return it to the slot it had before the scroll.
void BaseInventoryView::MoveSlot(const Ptr<Element>& element, float d) {
    const Math::float2 position = element->GetPosition();
    const float x = position.x() + kSlotStep * d;
    element->SetPosition(Math::float2(x, position.y()));
    if (Item* item = AsItem(element)) {
        item->SetHomePosition(Math::float2(x, item->GetHomePosition().y()));
    }
    element->SetUpdateWhenHidden(true);
}

void BaseInventoryView::UpdateSlotVisibility() {
    for (int i = 0; i < _slots.Size(); i++) {
        _slots[i]->SetVisible(i >= _firstVisible && i < _firstVisible + kVisibleSlots);
    }
}

// Runs each frame and shows the text of the item under the mouse. With input disabled it can leave
// at once, because DisableInput has already hidden the tooltip.
void BaseInventoryView::UpdateTooltip() {
    if (!_inputEnabled || !_tooltipBackground.IsValid()) {
        return;
    }
    const UI::MouseReading* mouse = UI::Mouse();
    const InterfaceManagerBase* manager = InterfaceManagerBase::Instance();
    if (mouse == nullptr || _windows.IsEmpty() ||
        (manager != nullptr && (manager->IsPauseShown() || manager->IsEscapeShown() || manager->IsOptionsShown()))) {
        HideTooltip();
        return;
    }
    const Math::float2 pixel = mouse->pixelPosition;
    // The window is searched in coordinates from 0 to 1, so the pixel position is divided by the
    // screen size. Only the topmost element counts: an item covered by something else shows no
    // tooltip.
    const Ptr<Element> top =
        _windows[0]->FindTopElementAt(Math::float2(pixel.x() / Element::kScreenWidth, pixel.y() / Element::kScreenHeight));
    Util::String tip;
    if (top.IsValid() && _slots.FindIndex(top) != -1 && _tooltips.Contains(top->GetName())) {
        tip = _tooltips[top->GetName()];
    }
    if (tip.IsEmpty()) {
        HideTooltip();
        return;
    }
    const Math::float2 size = _tooltipBackground->GetSize();
    // For a background 200 px wide, a mouse at x = 400 gives 400 + 100 + 50 = 550, and one at x =
    // 800 gives 800 - 200 + 70 = 670, which keeps the tooltip from running off to the right.
    const float x = pixel.x() > kTooltipFlipX ? pixel.x() - size.x() + 70.0f : pixel.x() + size.x() / 2.0f + 50.0f;
    const float y = pixel.y() - size.y() / 2.0f + 10.0f;
    _tooltipBackground->SetPosition(Math::float2(x, y));
    _tooltipBackground->SetVisible(true);
    if (_tooltipText.IsValid()) {
        _tooltipText->SetText(tip);
        _tooltipText->SetPosition(Math::float2(x, y));
        _tooltipText->SetSize(size);
        _tooltipText->SetAlign(kTooltipAlign);
        _tooltipText->SetVisible(true);
    }
}

// Judges the room once per period of kReminderSec and opens the reminder if nothing is left to do.
// When a period ends, the flag is cleared and the next one can start on the following frame.
void BaseInventoryView::RunReminder() {
    const double now = Now();
    // While the player reads a line (the hero's greeting, a hint) the room is
    // not played yet, and the reminder would take the line's place: the
    // period starts, and the room is judged, once it is closed.
    if (!_reminderRunning && !IsOtherMessageShown()) {
        // A period starting at game time 0 is a period too: the flag, not the
        // start, says whether one runs.
        _reminderRunning = true;
        _reminderStart = now;
        // AnyEnabled uses the entity manager without a test of its own, so the test has to stand
        // here, ahead of the call.
        if (EntityManager::HasInstance() && !IsAnythingLeftToDo()) {
            OpenMessage(kReminderText, 0.0f);
        }
    }
    if (now - _reminderStart >= kReminderSec) {
        _reminderRunning = false;
        _reminderStart = 0.0;
    }
}

bool BaseInventoryView::IsAnythingLeftToDo() {
    if (AnyEnabled("Item") || AnyEnabled("HotSpot")) {
        return true;
    }
    // A running search list hides the room's items until it is won, and what
    // it asks for are no items: the list itself is what is left to do, as is
    // any other game of the room not yet over.
    const MiniGamesManagerBase* games = MiniGamesManagerBase::Instance();
    return games != nullptr && !games->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel()).IsEmpty();
}

// The reminder itself does not count as another message: left standing on the screen, it does not
// stop the next period from starting.
bool BaseInventoryView::IsOtherMessageShown() {
    if (!MessageManagerBase::HasInstance()) {
        return false;
    }
    const Util::Guid& shown = MessageManagerBase::Instance()->GetCurrentTextId();
    return shown.IsValid() && shown != Util::Guid::FromStringStatic(kReminderText);
}

bool BaseInventoryView::AnyEnabled(const char* category) {
    const Util::Array<Ptr<Game::Entity>> entities = EntityManager::Instance()->GetEntitiesByCategory(category);
    for (const Ptr<Game::Entity>& entity : entities) {
        if (IsEnabled(entity)) {
            return true;
        }
    }
    return false;
}

// Tries the hints from the most to the least specific: a hot spot for an item in the row, then a
// hot spot that needs no item, then the general answer. Only the first two mark the press as
// handled; after the general one it stays unhandled, and HandleMessage remembers it.
void BaseInventoryView::ShowHint(const Ptr<Hint>& message) {
    const bool given = HintForItems() || HintForFreeHotSpot();
    if (!given) {
        GeneralHint();
    }
    message->SetHandled(given);
}

// Goes through the row from its start, including items out of view, and stops at the first one
// that leads to a hint.
bool BaseInventoryView::HintForItems() {
    for (const Ptr<Element>& slot : _slots) {
        const Util::Guid item = ItemGuid(slot);
        if (item.IsValid() && HintForItem(item)) {
            return true;
        }
    }
    return false;
}

// Finds the hot spot for the item through the levels manager, has its container confirm that it is
// enabled, then highlights it. If the hot spot does not take the highlight, the zoom spot leading
// to its container is highlighted instead. False at any step lets HintForItems go on to the next
// item.
bool BaseInventoryView::HintForItem(const Util::Guid& item) {
    Ptr<FindItemsHotspot> find = FindItemsHotspot::Create();
    find->item = item;
    if (!AskLevels(find.Cast<Messaging::Message>())) {
        return false;
    }
    const Ptr<Game::Entity> hotSpot = EntityByGuid(find->hotSpot);
    if (!hotSpot.IsValid()) {
        Core::Warning("BaseInventoryView: hint skips hot spot '%s': no such entity\n",
                      find->hotSpot.AsString().AsCharPtr());
        return false;
    }
    const Util::Guid containerGuid =
        hotSpot->HasAttr(Attr::Container) ? hotSpot->GetGuid(Attr::Container) : Util::Guid();
    const Ptr<Game::Entity> container = EntityByGuid(containerGuid);
    if (!container.IsValid()) {
        Core::Warning("BaseInventoryView: hint skips hot spot '%s': its container '%s' is no entity\n",
                      find->hotSpot.AsString().AsCharPtr(), containerGuid.AsString().AsCharPtr());
        return false;
    }
    Ptr<CheckEntityState> state = CheckEntityState::Create();
    state->guid = find->hotSpot;
    // The container is asked about the hot spot, not about itself; no answer counts the same as
    // "not enabled".
    if (!AskEntity(container, state.Cast<Messaging::Message>()) || !state->enabled) {
        return false;
    }
    Ptr<FindZoomContainer> zoom = FindZoomContainer::Create();
    bool zoomFound = false;
    if (containerGuid.IsValid()) {
        zoom->container = containerGuid;
        zoomFound = AskLevels(zoom.Cast<Messaging::Message>());
    }
    // The handled flag decides which way the hint goes: a hot spot that takes the highlight also
    // gets the Hint message, and the quest panel is brought up.
    if (AskEntity(hotSpot, Ptr<Messaging::Message>(HighLight::Create()))) {
        AskEntity(hotSpot, Ptr<Messaging::Message>(Hint::Create()));
        OpenMessage(kHotSpotHintText, 0.0f);
        if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
            screen->ShowQuestPanel();
        }
        PlayHintSound();
        return true;
    }
    if (zoomFound) {
        const Ptr<Game::Entity> zoomSpot = EntityByGuid(zoom->zoomSpot);
        if (!zoomSpot.IsValid()) {
            Core::Warning("BaseInventoryView: hint skips zoom spot '%s': no such entity\n",
                          zoom->zoomSpot.AsString().AsCharPtr());
            return false;
        }
        AskEntity(zoomSpot, Ptr<Messaging::Message>(HighLight::Create()));
        OpenMessage(kZoomSpotHintText, 2.0f);
        PlayHintSound();
        return true;
    }
    return false;
}

// Looks through the current level's hot spots in the database and sends Hint to the first that is
// enabled, placed and needs no item. Unlike the item hint, it opens no message and plays no sound
// here.
bool BaseInventoryView::HintForFreeHotSpot() {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    // A world without hot spots has no table for them: no such hint, no end
    // of the game.
    if (!database.IsValid() || !database->IsOpen() || !database->HasTable(kHotSpotTable)) {
        return false;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kHotSpotTable);
    reader->AddFilterAttr(Attr::Attribute(Attr::Level, BaseGameFeatureUnit::GetCurrentLevel()));
    if (!reader->Open()) {
        return false;
    }
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        if (!reader->HasAttr(Attr::Guid)) {
            continue;
        }
        const Ptr<Game::Entity> hotSpot = EntityByGuid(reader->GetGuid(Attr::Guid));
        if (!hotSpot.IsValid()) {
            continue;
        }
        const Util::Guid containerGuid = reader->HasAttr(Attr::Container) ? reader->GetGuid(Attr::Container)
                                                                          : Util::Guid();
        // A hot spot without a container passes; one that names a container needs it to exist and
        // to be enabled.
        if (containerGuid.IsValid()) {
            const Ptr<Game::Entity> container = EntityByGuid(containerGuid);
            if (!container.IsValid() || !IsEnabled(container)) {
                continue;
            }
        }
        const bool needsNothing =
            !hotSpot->HasAttr(Attr::ItemsToBeFeeded) || hotSpot->GetString(Attr::ItemsToBeFeeded).IsEmpty();
        // The translation, not the first row: an unrotated first row is never
        // the origin, and a hot spot at the origin was never placed.
        const bool placed = !hotSpot->HasAttr(Attr::Transform) ||
                            hotSpot->GetMatrix44(Attr::Transform).row(3) != Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
        if (IsEnabled(hotSpot) && needsNothing && placed) {
            AskEntity(hotSpot, Ptr<Messaging::Message>(Hint::Create()));
            return true;
        }
    }
    return false;
}

// The fallback when no single hot spot can be named: the levels manager is asked for a highlight
// and the "no hint" text opens. Whether the highlight was handled makes no difference to the
// press.
void BaseInventoryView::GeneralHint() {
    AskLevels(Ptr<Messaging::Message>(HighLight::Create()));
    OpenMessage(kNoHintText, 0.0f);
    PlayHintSound();
}
