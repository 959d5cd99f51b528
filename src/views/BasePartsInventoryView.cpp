/*
 * Runs the panel of collected parts: it shows placeholder pictures for the parts of the current
 * level's group, flies a picked-up part to its place, and hands the finished item to the quest
 * panel once a set is complete. A found part is recorded as a hidden placeholder in _pictures, so
 * completion, found markers and restored parts all rest on visibility flags. OnActivate notes the
 * open position and attaches to the inventory; OnLoad then builds the group, the pictures and the
 * slot index. Inventory messages start flights in HandleMessage, and OnFrame moves them on by
 * watching for animators that have ended. OnSave brings whatever is still moving to its end at
 * once and closes the panel.
 */
#include "views/BasePartsInventoryView.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/LevelsManager.h"
#include "managers/PartsInventoryManager.h"
#include "managers/SoundManager.h"
#include "managers/TextsManagerBase.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "ui/Canvas.h"
#include "ui/Item.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BaseInventoryView.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <algorithm>
#include <cmath>

CORVANE_IMPLEMENT_CLASS(BasePartsInventoryView, "BPIN", ViewManager);

// The panel's helpers carry a name of their own: sources are compiled in
// batches, where two files' unnamed helpers of one name would collide.
namespace {
namespace PartsPanel {

// The mini-game type of the hidden-object list.
constexpr int32_t kHiddenByNameType = 1;
// Marks the picture of a held part put back by RestoreHeldParts, as in "part_wheel_1". Code that
// strips it cuts a fixed five characters, so a change of the prefix has to be carried over to
// those calls.
constexpr const char* kPartPrefix = "part_";
// The suffixes are added to a part's name to key its other pictures in _pictures: "wheel_1" is the
// normal one, "wheel_1_light" and "wheel_1_closeup" its variants. "_picto" names the picture of a
// part record, which is not in that table.
constexpr const char* kLightSuffix = "_light";
constexpr const char* kCloseUpSuffix = "_closeup";
constexpr const char* kPictoSuffix = "_picto";
constexpr const char* kCompleteSuffix = "_complete";

bool Contains(const Util::String& text, const char* part) {
    return text.FindStringIndex(part, 0) != -1;
}

// The length is tested first, so that a text shorter than the suffix does not give a negative
// start. For "a_light" and "_light" the start is 7 - 6 = 1.
bool EndsWith(const Util::String& text, const Util::String& suffix) {
    return text.Length() >= suffix.Length() &&
           text.ExtractToEnd(text.Length() - suffix.Length()) == suffix;
}

// The text cut before the first occurrence of part; whole without one.
Util::String CutBefore(const Util::String& text, const char* part) {
    // "wheel_1_light" cut before "_light" gives "wheel_1". A text that begins with part gives an
    // empty string.
    const int index = text.FindStringIndex(part, 0);
    return index == -1 ? text : text.ExtractRange(0, index);
}

// Takes its text by value, so the caller's string keeps its case.
Util::String UpperFirst(Util::String text) {
    text.FirstCharToUpper();
    return text;
}

// Tables filled from data keep their first entry for a key.
template <class KEY, class VALUE>
void AddFirst(Util::Dictionary<KEY, VALUE>& table, const KEY& key, const VALUE& value) {
    if (!table.Contains(key)) {
        table.Add(key, value);
    }
}

// The counterpart of AddFirst: the last value wins. The picture counts of the sets need this,
// since they are counted anew on a load.
template <class KEY, class VALUE>
void Replace(Util::Dictionary<KEY, VALUE>& table, const KEY& key, const VALUE& value) {
    const int index = table.FindIndex(key);
    if (index == -1) {
        table.Add(key, value);
    } else {
        table.ValueAtIndex(index) = value;
    }
}

// A key that is not in the table is no error, so callers need not test for it first.
template <class KEY, class VALUE>
void Erase(Util::Dictionary<KEY, VALUE>& table, const KEY& key) {
    const int index = table.FindIndex(key);
    if (index != -1) {
        table.EraseAtIndex(index);
    }
}

// The pointer leads into the table itself: use it, or copy what it points to, before adding to or
// erasing from that table. Null means the key is missing.
template <class KEY, class VALUE>
const VALUE* Find(const Util::Dictionary<KEY, VALUE>& table, const KEY& key) {
    const int index = table.FindIndex(key);
    return index == -1 ? nullptr : &table.ValueAtIndex(index);
}

// Without a time source the time stays at 0.0, so the closing timers see no time pass and the
// panel does not close by itself.
double GameTime() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

BasePlayScreenView* PlayScreen() {
    return BasePlayScreenView::Instance();
}

// A borrowed pointer, looked up again for each use instead of being kept. It is null without a
// play screen, so callers have to test it.
BaseInventoryView* QuestPanel() {
    BasePlayScreenView* screen = PlayScreen();
    return screen != nullptr ? screen->GetQuestPanel().Get() : nullptr;
}

InventoryManagerBase* Inventory() {
    return InventoryManagerBase::Instance();
}

bool InventoryHolds(const Util::Guid& guid) {
    return Inventory() != nullptr && Inventory()->HasItem(guid);
}

// Tells the inventory that a part has reached the panel. Inventory code may answer with messages
// that change this view's tables, so callers copy what they still need before they call it.
void ReportFound(const Util::Guid& guid) {
    if (Inventory() != nullptr) {
        Inventory()->SendItemFound(guid);
    }
}

// An element that is missing or is no Item gives a default Guid rather than an error.
Util::Guid ItemGuid(const Ptr<Element>& element) {
    if (element.IsValid() && element->IsA(Item::RTTI)) {
        return element.Cast<Item>()->GetGuid();
    }
    return Util::Guid();
}

// The running mini-games of the current level.
Util::Array<Ptr<MiniGame>> RunningGames() {
    if (MiniGamesManagerBase* games = MiniGamesManagerBase::Instance()) {
        return games->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel());
    }
    return {};
}

// Only the first running game counts as leading. While it is the hidden-object list, this panel
// starts no flights and gives no hints.
bool IsHiddenByNameLeading() {
    const Util::Array<Ptr<MiniGame>> games = RunningGames();
    return !games.IsEmpty() && games[0]->GetType() == kHiddenByNameType;
}

// Exactly one: with no game or with two or more the result is false, and the panels then open by
// themselves when an item arrives.
bool HasOneRunningGame() {
    return RunningGames().Size() == 1;
}

// The text id is a guid in string form. An empty id or a missing texts manager gives an empty
// text, which the tooltip treats as nothing to show.
Util::String DisplayText(const Util::String& textId) {
    if (textId.IsEmpty() || !TextsManagerBase::HasInstance()) {
        return Util::String();
    }
    return UpperFirst(TextsManagerBase::Instance()->GetText(Util::Guid::FromStringStatic(textId)));
}

Util::String ConfigString(const char* section, const char* key, const char* fallback) {
    ConfigManager* config = ConfigManager::Instance();
    if (config != nullptr && config->HasAttr(section, key)) {
        return config->GetString(section, key);
    }
    return fallback;
}

// The element is marked for rendering again after its layer changes, so that the new order shows.
void SetOrder(const Ptr<Element>& element, int order) {
    element->SetLayer(order);
    element->SetRenderDirty();
}

// The matrices keep their translation in the fourth row, so x and y are read from row 3.
Math::float2 Translation(const Math::matrix44& transform) {
    return Math::float2(transform.row(3).x(), transform.row(3).y());
}

// Opens a table limited to the rows of one level. Null means there is no database or the table did
// not open; otherwise the caller has to close the reader when it is done.
Ptr<Db::Reader> OpenLevelReader(const char* table, const Util::String& level) {
    Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return nullptr;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(table);
    reader->AddFilterAttr(Attr::Attribute(Attr::Level, level));
    return reader->Open() ? reader : nullptr;
}

Util::String ReaderString(const Db::Reader& reader, const Attr::AttrId& id) {
    return reader.HasAttr(id) ? reader.GetString(id) : Util::String();
}

// An invalid guid is turned away before the search, so a row without a container or guid ends here
// with null.
Ptr<Game::Entity> EntityByGuid(const Util::Guid& guid) {
    if (!guid.IsValid() || !EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
}

} // namespace PartsPanel
} // namespace

BasePartsInventoryView::BasePartsInventoryView() = default;

BasePartsInventoryView::~BasePartsInventoryView() = default;

// The root canvas of the first window is the parent of the pictures, flights and tooltip text. It
// is null while there is no window, so callers test it before they attach or look for anything.
Ptr<Element> BasePartsInventoryView::Canvas() const {
    if (_windows.IsEmpty() || !_windows[0].IsValid()) {
        return nullptr;
    }
    return _windows[0]->GetRootCanvas().Cast<Element>();
}

bool BasePartsInventoryView::IsHiddenByNameGameLeading() {
    return PartsPanel::IsHiddenByNameLeading();
}

// ---------------------------------------------------------------------------
// Shell

void BasePartsInventoryView::OnActivate() {
    Game::Manager::OnActivate();
    using namespace W2DGameFeature;
    // The test with AcceptsMessage keeps an id from being registered twice when the view is
    // activated again.
    for (const Messaging::Id* id : {&StartAddingItemToInventoryMsg::MessageId, &RemovingItemFromInventory::MessageId,
                                    &HotSpotFeeded::MessageId, &WrongItemPlaced::MessageId,
                                    &MiniGameStarted::MessageId, &ReturnItem::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    const Ptr<Window> window = GetNextWindow();
    const Ptr<Element> canvas = Canvas();
    if (window.IsValid()) {
        window->SetLayer(kWindowOrder);
    }
    if (canvas.IsValid()) {
        canvas->SetUpdateWhenHidden(true);
        if (const Ptr<Element> background = canvas->FindChild("background")) {
            PartsPanel::SetOrder(background, kBackgroundOrder);
        }
    }
    SetupTooltip();
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    // The main menu has no group of levels, so the root stays empty there.
    _groupRoot = level == BaseGameFeatureUnit::kMenuLevel ? Util::String() : level;
    HideFoundMarkers();
    if (canvas.IsValid()) {
        // The place of the open panel. It must be read before Hide() below, which moves the canvas
        // and works out the closed place from this value.
        _homePosition = canvas->GetPosition();
    }
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        // With switching off, the Hide() below puts the canvas in its closed place at once instead
        // of sliding it there.
        screen->SetPanelSwitching(false);
    }
    Hide();
    AttachToInventoryManager();
}

// Attached as a port, the view receives the inventory's announcements in HandleMessage. The
// HasPort test makes repeated calls harmless, and without an inventory manager nothing happens.
void BasePartsInventoryView::AttachToInventoryManager() {
    InventoryManagerBase* inventory = PartsPanel::Inventory();
    if (inventory == nullptr || inventory->HasPort(this)) {
        return;
    }
    inventory->AttachPort(this);
    _attachedToInventory = true;
}

void BasePartsInventoryView::OnDeactivate() {
    InventoryManagerBase* inventory = PartsPanel::Inventory();
    if (inventory != nullptr && inventory->HasPort(this)) {
        inventory->RemovePort(this);
        _attachedToInventory = false;
    }
    // The tables are cleared before the base class is deactivated, because taking the pictures off
    // needs the canvas of the window.
    ClearTables();
    _tooltip = nullptr;
    _tooltipText = nullptr;
    ViewManager::OnDeactivate();
}

// ClearPictures and DropCompletedItems empty the tables that own elements on the canvas; the rest
// hold plain data. An empty _groupLevels is also the signal for OnLoad to build the group again.
// _groupRoles stays filled until BuildGroup clears it.
void BasePartsInventoryView::ClearTables() {
    ClearPictures();
    DropCompletedItems();
    _displayTexts.Clear();
    _slotSets.Clear();
    _setPictureCounts.Clear();
    _groupLevels.Clear();
}

void BasePartsInventoryView::OnReset() {
    ClearTables();
    // Makes the next OnLoad remove what is left on the canvas and load the pictures anew.
    _rebuildPending = true;
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    _groupRoot = level == BaseGameFeatureUnit::kMenuLevel ? Util::String() : level;
    Hide();
}

// Finds the two bar buttons by name in the play screen's "buttons" window. A missing screen,
// window or button is passed over, so a layout without them still works.
void BasePartsInventoryView::SetBarButtonsEnabled(bool enabled) {
    BasePlayScreenView* screen = PartsPanel::PlayScreen();
    if (screen == nullptr) {
        return;
    }
    const Ptr<Window> buttons = screen->FindWindow("buttons");
    if (!buttons.IsValid() || !buttons->GetRootCanvas().IsValid()) {
        return;
    }
    for (const char* name : {"inventory", "parts"}) {
        if (const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name)) {
            button->SetEnabled(enabled);
        }
    }
}

// Moves the panel in one of two ways: a jump to its new place, or a slide when the play screen is
// switching panels. The start point matters for the slide only.
void BasePartsInventoryView::PlaceCanvas(const Math::float2& from, const Math::float2& to) {
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    BasePlayScreenView* screen = PartsPanel::PlayScreen();
    if (screen == nullptr || !screen->IsPanelSwitching()) {
        // A slide under way would carry the canvas on from its new place.
        canvas->SetAnimator(nullptr);
        canvas->MoveTo(to);
        return;
    }
    Ptr<UIAnimator> slide = UIAnimator::Create();
    slide->StartMove(from.x(), from.y(), to.x(), to.y(), kSlideSec);
    canvas->SetAnimator(slide);
    // The bar buttons stay off during the slide, so that a click cannot open or close a panel that
    // is still moving. OnFrame turns them on again once the canvas has no animator.
    SetBarButtonsEnabled(false);
    _barButtonsDisabled = true;
}

// The panel comes from kSlideOffset below its home position. Unless it is to be kept open, the
// time is noted so that OnFrame can close it after kShowCloseSec.
void BasePartsInventoryView::Show() {
    ViewManager::Show();
    PlaceCanvas(Math::float2(_homePosition.x(), _homePosition.y() + kSlideOffset), _homePosition);
    _attachedToInventory = true;
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        screen->SetPartsPanelShown(true);
    }
    if (!_keepOpen) {
        _showPending = true;
        _showTime = PartsPanel::GameTime();
    }
}

// Forgets both closing timers and the keep-open state, then moves the canvas down by kSlideOffset.
// A slide starts from where the canvas is now, so a panel caught half open closes from there
// without a jump.
void BasePartsInventoryView::Hide() {
    _arrivalPending = false;
    _arrivalTime = 0.0;
    _keepOpen = false;
    _showPending = false;
    _showTime = 0.0;
    const Ptr<Element> canvas = Canvas();
    const Math::float2 closed(_homePosition.x(), _homePosition.y() + kSlideOffset);
    PlaceCanvas(canvas.IsValid() ? canvas->GetPosition() : closed, closed);
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        screen->SetPartsPanelShown(false);
    }
    HideTooltip();
}

void BasePartsInventoryView::DisableInput() {
    ViewManager::DisableInput();
    HideTooltip();
}

void BasePartsInventoryView::HideTooltip() {
    if (_tooltip.IsValid()) {
        _tooltip->SetVisible(false);
    }
    if (_tooltipText.IsValid()) {
        _tooltipText->SetVisible(false);
    }
}

// The switching flag has to be set before the play screen is asked to hide the panel, since
// PlaceCanvas slides only while it is set. The timers are cleared here as well, so that OnFrame
// does not ask for the same closing again in the next frame.
void BasePartsInventoryView::CloseBySlide() {
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        screen->SetPanelSwitching(true);
        screen->HidePartsPanel(false);
    }
    _arrivalPending = false;
    _arrivalTime = 0.0;
    _showPending = false;
    _showTime = 0.0;
}

// While the pause or escape screen is shown or input is blocked, nothing advances: landed parts,
// completed items and closing timers wait for a later frame.
void BasePartsInventoryView::OnFrame() {
    if (InterfaceManagerBase* ui = InterfaceManagerBase::Instance()) {
        if (ui->IsPauseShown() || ui->IsEscapeShown() || ui->IsInputBlocked()) {
            return;
        }
    }
    const Ptr<Element> canvas = Canvas();
    // The slide is over once the canvas has lost its animator. A missing canvas counts as over
    // too, since the buttons would otherwise stay off.
    if (_barButtonsDisabled && (!canvas.IsValid() || !canvas->GetAnimator().IsValid())) {
        SetBarButtonsEnabled(true);
        _barButtonsDisabled = false;
    }
    UpdateCompletedItems();
    UpdatePartRecords();
    UpdateTooltip();
    const double now = PartsPanel::GameTime();
    // After a landing the panel closes on time wherever the mouse is.
    if (_arrivalPending && now - _arrivalTime > kArrivalCloseSec) {
        CloseBySlide();
    }
    // A panel that was only shown stays open while the mouse is over it, and a landing that is
    // still pending takes over its closing. If the branch above has just closed the panel,
    // _showPending is already false and this one does not run.
    if (_showPending && !_arrivalPending && now - _showTime > kShowCloseSec && !IsMouseOverPanelArea()) {
        CloseBySlide();
    }
}

// Both ends of the area count as inside. Without a mouse reading the answer is false, so the panel
// then closes when its time is up.
bool BasePartsInventoryView::IsMouseOverPanelArea() const {
    const UI::MouseReading* mouse = UI::Mouse();
    if (mouse == nullptr) {
        return false;
    }
    const Math::float2& p = mouse->pixelPosition;
    return kAreaLeft <= p.x() && p.x() <= kAreaRight && kAreaTop <= p.y() && p.y() <= kAreaBottom;
}

void BasePartsInventoryView::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    if (message->CheckId(StartAddingItemToInventoryMsg::MessageId)) {
        const Ptr<StartAddingItemToInventoryMsg> adding = message.Cast<StartAddingItemToInventoryMsg>();
        // A name of "_" only splits into no pieces: nothing to show.
        const Util::Array<Util::String> pieces = adding->name.Tokenize("_", ' ');
        if (pieces.IsEmpty()) {
            return;
        }
        // The last piece of the name decides: "wheel_complete" splits into "wheel" and "complete"
        // and goes to the quest panel, while "wheel_1" ends in "1" and flies to its place here.
        if (pieces.Back() == "complete") {
            AddCompletedItem(adding);
        } else {
            StartItemFlight(adding);
        }
    } else if (message->CheckId(RemovingItemFromInventory::MessageId)) {
        OnItemRemoved(message.Cast<RemovingItemFromInventory>());
    } else if (message->CheckId(HotSpotFeeded::MessageId)) {
        OnHotSpotFeeded(message.Cast<HotSpotFeeded>());
    } else if (message->CheckId(Hint::MessageId)) {
        // One press, one hint: a press another panel answered is not answered again.
        if (message->Handled()) {
            return;
        }
        if (GiveHint(message.Cast<Hint>())) {
            message->SetHandled(true);
        } else if (!PartsPanel::IsHiddenByNameLeading()) {
            // The quest panel gets its turn when no part took the hint, and marks the same message
            // itself. This is left out while the hidden-object list leads, where GiveHint refuses
            // as well.
            if (BaseInventoryView* quest = PartsPanel::QuestPanel()) {
                quest->HandleMessage(message);
            }
        }
    } else if (message->CheckId(WrongItemPlaced::MessageId)) {
        // An item put in the wrong place is let go by the cursor.
        if (UIManager* ui = UIManager::Instance()) {
            ui->ReleaseCursorElement();
        }
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        HandleSetEnable(message.Cast<Actions::SetEnable>());
    } else {
        ViewManager::HandleMessage(message);
    }
}

// Follows a part that becomes enabled during play: its "_light" picture, which stands for a part
// not yet enabled, gives way to the normal one. Disabling is ignored, and so is a part without a
// light picture. For "wheel_1" this hides "wheel_1_light" and shows "wheel_1".
void BasePartsInventoryView::HandleSetEnable(const Ptr<Actions::SetEnable>& action) {
    if (!action->IsEntityGiven() || !action->GetState()) {
        return;
    }
    const Ptr<Game::Entity> entity = PartsPanel::EntityByGuid(action->GetEntityGuid());
    if (!entity.IsValid() || !entity->HasAttr(Attr::Name)) {
        return;
    }
    const Util::String& name = entity->GetString(Attr::Name);
    const Ptr<Element>* light = PartsPanel::Find(_pictures, name + PartsPanel::kLightSuffix);
    if (light == nullptr) {
        return;
    }
    (*light)->SetVisible(false);
    if (const Ptr<Element>* normal = PartsPanel::Find(_pictures, name)) {
        (*normal)->SetVisible(true);
    }
}

// An item used on a hot spot has left the inventory, so the message is turned into a removal and
// sent through HandleMessage, where both cases share one path.
void BasePartsInventoryView::OnHotSpotFeeded(const Ptr<W2DGameFeature::HotSpotFeeded>& message) {
    Ptr<W2DGameFeature::RemovingItemFromInventory> removing = W2DGameFeature::RemovingItemFromInventory::Create();
    removing->guid = message->item;
    HandleMessage(removing.Cast<Messaging::Message>());
}

// Looks through the current level's items for the first part that could be found now and asks that
// one alone. True means that the part accepted the hint; with no such part, or when it refuses,
// the result is false and the caller turns to the quest panel.
bool BasePartsInventoryView::GiveHint(const Ptr<W2DGameFeature::Hint>& /*message*/) {
    if (PartsPanel::IsHiddenByNameLeading()) {
        return false;
    }
    const Ptr<Db::Reader> reader = PartsPanel::OpenLevelReader("_Instance_Item", BaseGameFeatureUnit::GetCurrentLevel());
    if (!reader.IsValid()) {
        return false;
    }
    // A message of its own is sent to the part, so that Handled() below is the part's answer and
    // the player's message stays as it was.
    Ptr<W2DGameFeature::Hint> hint = W2DGameFeature::Hint::Create();
    bool given = false;
    bool asked = false;
    for (int row = 0; row < reader->GetNumRows() && !asked; row++) {
        reader->SetToRow(row);
        if (!reader->HasAttr(Attr::Guid)) {
            continue;
        }
        const Ptr<Game::Entity> item = PartsPanel::EntityByGuid(reader->GetGuid(Attr::Guid));
        // An item without a container is not offered as a hint.
        if (!item.IsValid() || !item->HasAttr(Attr::Container)) {
            continue;
        }
        if (item->HasAttr(Attr::Name) && PartsPanel::Contains(item->GetString(Attr::Name), PartsPanel::kCompleteSuffix)) {
            continue;
        }
        const Ptr<Game::Entity> container = PartsPanel::EntityByGuid(item->GetGuid(Attr::Container));
        if (!container.IsValid()) {
            continue;
        }
        // Both the part and its container have to be enabled, and a missing attribute counts as
        // disabled.
        const bool enabled = container->HasAttr(Attr::W2DEnabled) && container->GetBool(Attr::W2DEnabled) &&
                             item->HasAttr(Attr::W2DEnabled) && item->GetBool(Attr::W2DEnabled);
        if (!enabled || !item->HasAttr(Attr::Transform)) {
            continue;
        }
        // A part still at the origin has not been placed in the scene yet.
        const Math::float4 place = item->GetMatrix44(Attr::Transform).row(3);
        if (place == Math::float4(0.0f, 0.0f, 0.0f, 1.0f)) {
            continue;
        }
        // The part answers: one whose own hint is still under way refuses,
        // and the button then does not recharge.
        item->GetDispatcher()->HandleMessage(hint.Cast<Messaging::Message>());
        // Set before the answer is known, so the loop stops after one part even when that part
        // refuses.
        asked = true;
        given = hint->Handled();
    }
    reader->Close();
    return given;
}

// The tooltip is a background from the layout plus a text made here and attached to the canvas. A
// layout without "tooltipParts" leaves _tooltip null, and UpdateTooltip then does nothing.
void BasePartsInventoryView::SetupTooltip() {
    const Ptr<Element> canvas = Canvas();
    _tooltip = canvas.IsValid() ? canvas->FindChild("tooltipParts") : nullptr;
    if (!_tooltip.IsValid()) {
        return;
    }
    _tooltip->SetVisible(false);
    PartsPanel::SetOrder(_tooltip, kTooltipOrder);
    Math::float4 colour(0.0f, 0.0f, 0.0f, 255.0f);
    ConfigManager* config = ConfigManager::Instance();
    if (config != nullptr && config->HasAttr("inventory", "tooltip_colour")) {
        colour = config->GetFloat4("inventory", "tooltip_colour");
    }
    _tooltipText = Text::Create();
    _tooltipText->SetFontName(PartsPanel::ConfigString("inventory", "tooltip_font", "default"));
    // The configured colour counts from 0 to 255 and is scaled to the range 0 to 1. The default
    // (0, 0, 0, 255) becomes (0, 0, 0, 1), opaque black.
    _tooltipText->SetColor(colour * (1.0f / 255.0f));
    PartsPanel::SetOrder(_tooltipText.Cast<Element>(), kTooltipTextOrder);
    _tooltipText->SetVisible(false);
    canvas->AttachChild(_tooltipText.Cast<Element>());
}

// Looks for the text in two places. The part records are searched by the element's full name,
// which finds pictures named with "_picto"; then the name is cut to the part's own and looked up
// in _displayTexts, whose entry wins. "part_wheel_1_light" becomes "part_wheel_1", then "wheel_1".
// An empty result means no tooltip.
Util::String BasePartsInventoryView::TooltipTextFor(const Util::String& elementName) const {
    Util::String text;
    for (const PartRecord& record : _partRecords) {
        if (record.picture.IsValid() && record.picture->GetName() == elementName) {
            text = record.displayName;
        }
    }
    Util::String name = PartsPanel::CutBefore(PartsPanel::CutBefore(elementName, PartsPanel::kLightSuffix), PartsPanel::kCloseUpSuffix);
    if (PartsPanel::Contains(name, PartsPanel::kPartPrefix)) {
        name = name.ExtractToEnd(5);
    }
    if (const Util::String* shown = PartsPanel::Find(_displayTexts, name)) {
        text = *shown;
    }
    return text;
}

void BasePartsInventoryView::UpdateTooltip() {
    // Nothing has to be hidden here when input is off, as DisableInput has done so already.
    if (!_inputEnabled || !_tooltip.IsValid() || !_tooltipText.IsValid()) {
        return;
    }
    const UI::MouseReading* mouse = UI::Mouse();
    const Ptr<Window> window = _windows.IsEmpty() ? nullptr : _windows[0];
    InterfaceManagerBase* ui = InterfaceManagerBase::Instance();
    if (mouse == nullptr || !window.IsValid() ||
        (ui != nullptr && (ui->IsPauseShown() || ui->IsEscapeShown() || ui->IsOptionsShown()))) {
        HideTooltip();
        return;
    }
    const Math::float2 p = mouse->pixelPosition;
    // The window is asked in fractions of the screen, so the pixel position is divided by the
    // screen's size.
    const Ptr<Element> hovered = window->FindTopElementAt(
        Math::float2(p.x() / Element::kScreenWidth, p.y() / Element::kScreenHeight));
    if (!hovered.IsValid()) {
        HideTooltip();
        return;
    }
    const Util::String text = TooltipTextFor(hovered->GetName());
    if (text.IsEmpty()) {
        HideTooltip();
        return;
    }
    const Math::float2 size = _tooltip->GetSize();
    // Positions are centres, and the box changes sides so that it stays on the screen. With a
    // width of 200, a pointer at 600 puts the centre at 600 + 100 + 50 = 750, to its right; a
    // pointer at 800 puts it at 800 - 200 + 70 = 670, to its left.
    const float x = p.x() <= 700.0f ? p.x() + size.x() / 2.0f + 50.0f : p.x() - size.x() + 70.0f;
    const Math::float2 place(x, p.y() - size.y() / 2.0f + 20.0f);
    _tooltip->SetPosition(place);
    _tooltip->SetVisible(true);
    _tooltipText->SetText(text);
    _tooltipText->SetPosition(place);
    _tooltipText->SetSize(size);
    _tooltipText->SetAlign(10);
    _tooltipText->SetVisible(true);
}

// ---------------------------------------------------------------------------
// Pictures and level groups

Util::String BasePartsInventoryView::GetPictureSetName(const Util::String& pictureName) {
    // Takes the prefix and at most one suffix off a picture's name before asking for its set:
    // "part_wheel_2_light" becomes "wheel_2_light", then "wheel_2". The variants of one part
    // therefore count towards the same set.
    Util::String name = pictureName;
    if (name.FindStringIndex(PartsPanel::kPartPrefix, 0) == 0) {
        name = name.ExtractToEnd(5);
    }
    for (const char* suffix : {PartsPanel::kLightSuffix, PartsPanel::kCloseUpSuffix, PartsPanel::kPictoSuffix}) {
        if (PartsPanel::EndsWith(name, suffix)) {
            name = name.ExtractRange(0, name.Length() - static_cast<int>(std::strlen(suffix)));
            break;
        }
    }
    return PartsInventoryManager::GetSetName(name);
}

// True for "wheel_1" and also for "wheel_1_light", but not for the close-up. Two pictures of one
// part can thus pass, and BuildSlotIndex keeps the first entry for a slot.
bool BasePartsInventoryView::IsFirstPart(const Util::String& pictureName) {
    if (PartsPanel::EndsWith(pictureName, PartsPanel::kCloseUpSuffix)) {
        return false;
    }
    const Util::String name = PartsPanel::CutBefore(pictureName, PartsPanel::kLightSuffix);
    return name == PartsInventoryManager::GetSetName(name) + "_1";
}

// Counts pictures, not parts: a set of two parts, one of which has a light picture, gives 3. With
// hiddenOnly it counts those whose own flag is off, whatever the state of their parents, so a
// closed panel does not make parts look found.
int BasePartsInventoryView::CountSetPictures(const Util::String& setName, bool hiddenOnly) const {
    int count = 0;
    for (int i = 0; i < _pictures.Size(); i++) {
        if (GetPictureSetName(_pictures.KeyAtIndex(i)) != setName) {
            continue;
        }
        if (!hiddenOnly || !_pictures.ValueAtIndex(i)->GetOwnVisible()) {
            count++;
        }
    }
    return count;
}

// Takes one of two ways. If the current level belongs to the group already built, the pictures
// stay and only their state is refreshed. Otherwise the group is built for the new level and the
// pictures are removed and loaded again. Found markers start hidden in both cases, since
// UpdateFoundMarkers only shows them.
void BasePartsInventoryView::OnLoad() {
    const Util::String cur = BaseGameFeatureUnit::GetCurrentLevel();
    HideFoundMarkers();
    bool keptPictures = false;
    if (!_groupLevels.IsEmpty()) {
        if (_groupLevels.FindIndex(cur) != -1) {
            _rebuildPending = false;
            keptPictures = true;
        } else {
            _groupLevels.Clear();
            _groupRoles.Clear();
            _groupRoot = Util::String();
            _rebuildPending = true;
        }
    }
    // A group left empty (a reset inside a play level) is built again here:
    // without it no picture shows and every part flies to (0, 0).
    if (_groupLevels.IsEmpty()) {
        BuildGroup(cur);
        _rebuildPending = true;
        keptPictures = false;
    }
    if (keptPictures) {
        // A save drops the waiting completed items of sets without a first
        // part picture; rebuilt here so that their last part still completes.
        DropCompletedItems();
        RefreshItems();
    }
    if (_rebuildPending) {
        // The order matters. Old pictures go first, because LoadPictures skips names that are
        // still in the table, and RefreshItems comes last, because it tells parts from completed
        // items by what LoadPictures entered.
        RemoveAllPictures();
        DropCompletedItems();
        LoadPictures();
        RefreshItems();
    }
    if (!_pictures.IsEmpty()) {
        // The index comes before the markers, which read the slots and the picture counts from it.
        BuildSlotIndex();
        UpdateFoundMarkers();
        RestoreHeldParts();
    }
}

// Each waiting set can have two elements: the one in _completeItems is meant for the quest panel,
// the one in _completedItems is shown leaving this panel. Only the second is put on this canvas,
// so only that one is taken off.
void BasePartsInventoryView::DropCompletedItems() {
    for (int i = 0; i < _completedItems.Size(); i++) {
        RemoveFromCanvas(_completedItems.ValueAtIndex(i).element);
    }
    _completeItems.Clear();
    _completeItemTexts.Clear();
    _completedItems.Clear();
}

void BasePartsInventoryView::BuildGroup(const Util::String& cur) {
    // Roles of an earlier group (kept over a reset) would make a level of
    // the new one a main or close-up level.
    _groupRoles.Clear();
    // The level info names either the level's roots ("root=A") or its children ("childs=B;C").
    // With A as the root of B and C, starting in A or in B gives the same levels, B, C and A. A
    // gets the role true (main level), the first child B gets false (close-up level), and C gets
    // no role.
    _groupRoot = cur;
    LevelsManager* levels = LevelsManager::Instance();
    _levelInfo = levels != nullptr ? levels->GetLevelInfo(cur) : Util::String();
    // For "childs=B;C" the sign is at index 6, so the list is read from index 7 and gives "B" and
    // "C". Without a sign the list is empty.
    const auto listAfterEquals = [](const Util::String& info) {
        const int equals = info.FindCharIndex('=', 0);
        return equals == -1 ? Util::Array<Util::String>() : info.ExtractToEnd(equals + 1).Tokenize(";", ' ');
    };
    // A level named by more than one root is entered once, so its rows are not read twice.
    const auto appendLevel = [this](const Util::String& level) {
        if (_groupLevels.FindIndex(level) == -1) {
            _groupLevels.Append(level);
        }
    };
    if (PartsPanel::Contains(_levelInfo, "root=")) {
        for (const Util::String& root : listAfterEquals(_levelInfo)) {
            // The manager is not null here: without one _levelInfo is empty and this branch is not
            // reached.
            const Util::Array<Util::String> children =
                listAfterEquals(levels->GetLevelInfo(root));
            for (const Util::String& child : children) {
                appendLevel(child);
            }
            if (!children.IsEmpty()) {
                // With several roots a level keeps the first role it was given, so the order of
                // the list counts.
                PartsPanel::AddFirst(_groupRoles, children[0], false);
            }
            PartsPanel::AddFirst(_groupRoles, root, true);
            appendLevel(root);
        }
    } else if (PartsPanel::Contains(_levelInfo, "childs=")) {
        const Util::Array<Util::String> children = listAfterEquals(_levelInfo);
        for (const Util::String& child : children) {
            appendLevel(child);
        }
        appendLevel(cur);
        if (!children.IsEmpty()) {
            PartsPanel::AddFirst(_groupRoles, children[0], false);
        }
        PartsPanel::AddFirst(_groupRoles, cur, true);
    }
    // No marker, or a root that names no level back: the current level alone
    // is its group, so its own parts still show.
    if (_groupLevels.FindIndex(cur) == -1) {
        appendLevel(cur);
    }
}

// Turns a model file into a flat Item: the texture name, the texture corners and the size are
// copied out of the model, which is then unloaded. The result is an Item even when the load fails,
// so callers may cast it without a test; it then has no texture and size 0.
Ptr<Element> BasePartsInventoryView::CreateModelElement(const Util::String& modelName) {
    Ptr<Item> element = Item::Create();
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    model->SetResourceId(Util::String("wmdl:") + modelName + ".wmdl");
    model->SetLoader(W2D::W2DModelLoader::Create());
    // The model's texture, corners and box are read directly after Load(), so it must not load in
    // the background.
    model->SetAsyncEnabled(false);
    // A name that would leave the model folder fails its load (with a
    // warning) and leaves an element of size 0; no name, no model. A model
    // file without an end tag keeps the unit box it was made with, deep in z
    // as no flat quad's box is.
    const Math::bbox unread;
    const bool loaded = !modelName.IsEmpty() && model->Load() == Resources::Resource::Loaded &&
                        model->GetUVs().Size() >= 3 &&
                        (model->GetBoundingBox().pmin.z() != unread.pmin.z() ||
                         model->GetBoundingBox().pmax.z() != unread.pmax.z());
    Math::float2 size(0.0f, 0.0f);
    if (loaded) {
        const Util::String& texture = model->GetTextureName();
        if (UIRenderer* renderer = UIRenderer::Instance()) {
            renderer->LoadTexture(texture, false);
        }
        element->SetTextureName(texture);
        // Points 0 and 2 are opposite corners of the quad and together give the texture rectangle.
        // The test for at least three points above makes index 2 valid.
        const Math::float2& leftTop = model->GetUVs()[0];
        const Math::float2& rightBottom = model->GetUVs()[2];
        element->SetUVRect(Math::float4(leftTop.x(), leftTop.y(), rightBottom.x(), rightBottom.y()));
        const Math::bbox& box = model->GetBoundingBox();
        size = Math::float2(box.pmax.x() - box.pmin.x(), box.pmax.y() - box.pmin.y());
    }
    element->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    element->SetSize(size);
    element->SetPickable(false);
    element->SetUpdateWhenHidden(true);
    PartsPanel::SetOrder(element.Cast<Element>(), kModelOrder);
    // The element holds its own copies by now, so the model's data can be let go.
    model->SetLoader(nullptr);
    model->Unload();
    return element.Cast<Element>();
}

// With home set, the result is the place in the open panel; otherwise it is where the picture
// stands now, which is lower while the panel is closed. A home position is entered for the normal
// pictures only. An unknown name gives (0, 0).
Math::float2 BasePartsInventoryView::GetElementPosition(const Util::String& name, bool home) const {
    const Ptr<Element>* picture = PartsPanel::Find(_pictures, name);
    if (picture == nullptr) {
        return Math::float2(0.0f, 0.0f);
    }
    if (home) {
        return (*picture)->IsA(Item::RTTI) ? picture->Cast<Item>()->GetHomePosition() : (*picture)->GetPosition();
    }
    return (*picture)->GetPosition();
}

void BasePartsInventoryView::LoadPictures() {
    const Ptr<Element> canvas = Canvas();
    for (const Util::String& level : _groupLevels) {
        const Ptr<Db::Reader> reader = PartsPanel::OpenLevelReader("_Instance_Picto", level);
        if (!reader.IsValid()) {
            continue;
        }
        for (int row = 0; row < reader->GetNumRows(); row++) {
            reader->SetToRow(row);
            const bool visible = reader->HasAttr(Attr::W2DVisible) && reader->GetBool(Attr::W2DVisible);
            for (const Ptr<Element>& element : CreatePictureElements(reader)) {
                const Util::String& name = element->GetName();
                // A name entered twice keeps its first picture; the second is not shown.
                if (_pictures.Contains(name)) {
                    continue;
                }
                _pictures.Add(name, element);
                // Records whether a placeholder belongs to a visible part; light variants are
                // entered as not shown. RefreshItems uses this to tell part rows from completed
                // items.
                _shownByDefault.Add(name, visible && !PartsPanel::Contains(name, "light"));
                // Pictures start hidden, and RefreshItems then shows the fitting variant of each
                // part.
                element->SetVisible(false);
                if (canvas.IsValid()) {
                    canvas->AttachChild(element);
                }
            }
        }
        reader->Close();
    }
}

// One row gives up to three pictures in the same place: the normal one first, then the light and
// the close-up variant where the row names a model for them. They are not attached here; the
// caller does that after checking for duplicate names.
Util::Array<Ptr<Element>> BasePartsInventoryView::CreatePictureElements(const Ptr<Db::Reader>& reader) {
    Util::Array<Ptr<Element>> result;
    const Util::String name = PartsPanel::ReaderString(*reader, Attr::Name);
    // A row without a name would make pictures nothing can find.
    if (name.IsEmpty()) {
        return result;
    }
    const Math::float2 corner =
        reader->HasAttr(Attr::Transform) ? PartsPanel::Translation(reader->GetMatrix44(Attr::Transform)) : Math::float2(0.0f, 0.0f);
    const Ptr<Element> normal = CreateModelElement(PartsPanel::ReaderString(*reader, Attr::W2DGraphics));
    normal->SetName(name);
    const Math::float2 size = normal->GetSize();
    // The row stores the top left corner while elements are placed by their centre. A corner at
    // (100, 50) and a size of 40 by 20 give the home position (120, 60).
    const Math::float2 home(size.x() / 2.0f + corner.x(), size.y() / 2.0f + corner.y());
    // Pictures are made for the closed panel, which stands kSlideOffset lower. The variants share
    // this place, worked out from the normal picture's size.
    const Math::float2 closed(home.x(), home.y() + kSlideOffset);
    const auto place = [closed](const Ptr<Element>& element) {
        element->SetPosition(closed);
        PartsPanel::SetOrder(element, kPictureOrder);
        element->SetPickable(false);
    };
    place(normal);
    // Kept apart from the current position, so that a flight can aim at the open panel's place
    // while the panel is still on its way up.
    normal.Cast<Item>()->SetHomePosition(home);
    result.Append(normal);
    const Util::String light = PartsPanel::ReaderString(*reader, Attr::W2DGraphicsEnd);
    if (!light.IsEmpty()) {
        const Ptr<Element> element = CreateModelElement(light);
        element->SetName(name + PartsPanel::kLightSuffix);
        place(element);
        result.Append(element);
    }
    const Util::String closeUp = PartsPanel::ReaderString(*reader, Attr::W2DGraphicsCloseUp);
    if (!closeUp.IsEmpty()) {
        const Ptr<Element> element = CreateModelElement(closeUp);
        element->SetName(name + PartsPanel::kCloseUpSuffix);
        place(element);
        result.Append(element);
    }
    return result;
}

// Goes through every level of the group, not only the current one, since the panel shows the parts
// of the whole group.
void BasePartsInventoryView::RefreshItems() {
    for (const Util::String& level : _groupLevels) {
        const Ptr<Db::Reader> reader = PartsPanel::OpenLevelReader("_Instance_Item", level);
        if (!reader.IsValid()) {
            continue;
        }
        for (int row = 0; row < reader->GetNumRows(); row++) {
            reader->SetToRow(row);
            const Util::String name = PartsPanel::ReaderString(*reader, Attr::Name);
            if (name.IsEmpty()) {
                continue;
            }
            // A row without a visible placeholder of its name is taken for a
            // completed item, also when its name lacks "_complete".
            const bool* shown = PartsPanel::Find(_shownByDefault, name);
            if (!PartsPanel::Contains(name, PartsPanel::kCompleteSuffix) && shown != nullptr && *shown) {
                RefreshPartRow(reader, name);
            } else {
                RefreshCompletedItemRow(reader, name);
            }
        }
        reader->Close();
    }
}

// Picks which of a part's pictures shows. On the main level a close-up, where there is one, wins.
// Otherwise a part that is not enabled shows its light picture, if it has one, and the remaining
// parts show the normal one. A part already in the inventory shows none of them, which is how it
// counts as found.
void BasePartsInventoryView::RefreshPartRow(const Ptr<Db::Reader>& reader, const Util::String& name) {
    bool enabled = reader->HasAttr(Attr::W2DEnabled) && reader->GetBool(Attr::W2DEnabled);
    const Util::Guid container = reader->HasAttr(Attr::Container) ? reader->GetGuid(Attr::Container) : Util::Guid();
    // The container is asked for the part's present state, and its answer replaces the value
    // stored in the row. Without a container, or when it does not handle the question, the stored
    // value stands.
    if (const Ptr<Game::Entity> entity = PartsPanel::EntityByGuid(container)) {
        Ptr<W2DGameFeature::CheckEntityState> check = W2DGameFeature::CheckEntityState::Create();
        check->guid = reader->HasAttr(Attr::Guid) ? reader->GetGuid(Attr::Guid) : Util::Guid();
        entity->GetDispatcher()->HandleMessage(check.Cast<Messaging::Message>());
        if (check->Handled()) {
            enabled = check->enabled;
        }
    }
    const Util::String textId = PartsPanel::ReaderString(*reader, Attr::NormalName);
    if (!textId.IsEmpty()) {
        PartsPanel::AddFirst(_displayTexts, name, PartsPanel::DisplayText(textId));
    }
    // A part already held keeps its placeholder hidden: shown again, it
    // would keep its set from completing.
    if (reader->HasAttr(Attr::Guid) && PartsPanel::InventoryHolds(reader->GetGuid(Attr::Guid))) {
        HidePartPictures(name);
        return;
    }
    const Util::String cur = BaseGameFeatureUnit::GetCurrentLevel();
    // A level without a role leaves both flags below false, so it follows neither the main nor the
    // close-up rule.
    const bool* role = PartsPanel::Find(_groupRoles, cur);
    const bool isMain = role != nullptr && *role;
    const bool isCloseUpLevel = role != nullptr && !*role;
    const Ptr<Element>* normal = PartsPanel::Find(_pictures, name);
    const Ptr<Element>* light = PartsPanel::Find(_pictures, name + PartsPanel::kLightSuffix);
    const Ptr<Element>* closeUp = PartsPanel::Find(_pictures, name + PartsPanel::kCloseUpSuffix);
    bool showNormal = true;
    bool closeUpShown = false;
    // On the main level the close-up stands in for both other pictures.
    if (closeUp != nullptr && isMain) {
        (*closeUp)->SetVisible(true);
        if (normal != nullptr) {
            (*normal)->SetVisible(false);
        }
        showNormal = false;
        closeUpShown = true;
        if (light != nullptr && !enabled) {
            (*light)->SetVisible(false);
        }
    }
    // Not yet enabled: the light picture takes the place of the normal one, unless the close-up is
    // already shown.
    if (!enabled && !closeUpShown && light != nullptr) {
        (*light)->SetVisible(true);
        showNormal = false;
        if (closeUp != nullptr) {
            (*closeUp)->SetVisible(false);
        }
    }
    if (closeUp != nullptr && isCloseUpLevel) {
        (*closeUp)->SetVisible(false);
    }
    if (showNormal && !closeUpShown && normal != nullptr) {
        (*normal)->SetVisible(true);
    }
}

// Prepares the finished item of a set under its base name, so "wheel_complete" is entered as
// "wheel". The second element, the one that flies out of this panel, is made only when the set has
// a "wheel_1" picture whose place it can take. An item already in the inventory gets no elements,
// but its text is still entered.
void BasePartsInventoryView::RefreshCompletedItemRow(const Ptr<Db::Reader>& reader, const Util::String& name) {
    const Util::String base = PartsPanel::CutBefore(name, PartsPanel::kCompleteSuffix);
    const Util::Guid guid = reader->HasAttr(Attr::Guid) ? reader->GetGuid(Attr::Guid) : Util::Guid();
    const Util::String text = PartsPanel::DisplayText(PartsPanel::ReaderString(*reader, Attr::NormalName));
    if (!PartsPanel::InventoryHolds(guid) && !_completeItems.Contains(base)) {
        const Ptr<Element> element = CreateCompletedElement(reader, base);
        element->SetPickable(false);
        _completeItems.Add(base, element);
        if (_pictures.Contains(base + "_1") && !_completedItems.Contains(base)) {
            _completedItems.Add(base, CreateCompletedItemElement(reader));
        }
    }
    PartsPanel::AddFirst(_completeItemTexts, base, text);
}

Ptr<Element> BasePartsInventoryView::CreateCompletedElement(const Ptr<Db::Reader>& reader, const Util::String& base) {
    const Ptr<Element> element = CreateModelElement(PartsPanel::ReaderString(*reader, Attr::W2DItemPictoGraphics));
    const Math::float2 size = element->GetSize();
    const Math::float2 corner =
        reader->HasAttr(Attr::Transform) ? PartsPanel::Translation(reader->GetMatrix44(Attr::Transform)) : Math::float2(0.0f, 0.0f);
    element->SetPosition(Math::float2(size.x() / 2.0f + corner.x(), size.y() / 2.0f + corner.y()));
    PartsPanel::SetOrder(element, kModelOrder);
    if (reader->HasAttr(Attr::Guid)) {
        // CheckSetCompletion reads this guid from the waiting element to see whether the finished
        // item is already held.
        element.Cast<Item>()->SetGuid(reader->GetGuid(Attr::Guid));
    }
    element->SetName(base);
    return element;
}

// The element takes the place of the set's first part and is not attached yet: CompleteSet puts it
// on the canvas when the last part is in. Until then UpdateCompletedItems passes it over.
BasePartsInventoryView::CompletedItemRecord BasePartsInventoryView::CreateCompletedItemElement(
    const Ptr<Db::Reader>& reader) {
    const Util::String base = PartsPanel::CutBefore(PartsPanel::ReaderString(*reader, Attr::Name), PartsPanel::kCompleteSuffix);
    CompletedItemRecord record;
    record.element = CreateCompletedElement(reader, base);
    record.element->SetPosition(GetElementPosition(base + "_1", false));
    record.element->SetPickable(true);
    record.state = CompletedWaiting;
    return record;
}

// Gives the number of the first slot, from 1 to kSlotCount, whose area holds the picture's centre,
// edges included. The result is -1 without a canvas, without the picture or without a matching
// slot.
int32_t BasePartsInventoryView::FindSlot(const Util::String& pictureName) const {
    const Ptr<Element> canvas = Canvas();
    const Ptr<Element>* picture = PartsPanel::Find(_pictures, pictureName);
    if (!canvas.IsValid() || picture == nullptr) {
        return -1;
    }
    Math::float2 point = (*picture)->GetPosition();
    // Picture and slots are compared as they stand in the closed panel. Freshly made pictures are
    // already there; kept ones that are still on the screen are moved down by kSlideOffset for the
    // comparison only.
    if (!_rebuildPending && point.y() < Element::kScreenHeight) {
        point = Math::float2(point.x(), point.y() + kSlideOffset);
    }
    for (int n = 1; n <= kSlotCount; n++) {
        const Ptr<Element> slot = canvas->FindChild(Util::String("slot_") + Util::String::FromInt(n));
        if (!slot.IsValid()) {
            continue;
        }
        const Math::float2 centre = slot->GetPosition();
        const Math::float2 half = slot->GetSize() * 0.5f;
        float top = centre.y() - half.y();
        float bottom = centre.y() + half.y();
        // A slot that lies wholly on the screen is at its open place and is moved down in the same
        // way, so that both sides use one frame of reference.
        if (bottom <= Element::kScreenHeight) {
            top += kSlideOffset;
            bottom += kSlideOffset;
        }
        if (centre.x() - half.x() <= point.x() && point.x() <= centre.x() + half.x() && top <= point.y() &&
            point.y() <= bottom) {
            return n;
        }
    }
    return -1;
}

// Links each slot to the set whose first part lies in it, and each such set to its number of
// pictures. A name without an underscore is a set of its own. Pictures outside the slots are
// entered under -1, which the loops from 1 onward do not read.
void BasePartsInventoryView::BuildSlotIndex() {
    _slotSets.Clear();
    for (int i = 0; i < _pictures.Size(); i++) {
        const Util::String& key = _pictures.KeyAtIndex(i);
        if (IsFirstPart(key)) {
            PartsPanel::AddFirst(_slotSets, FindSlot(key), GetPictureSetName(key));
        } else if (key.FindCharIndex('_', 0) == -1) {
            PartsPanel::AddFirst(_slotSets, FindSlot(key), key);
        }
    }
    for (int n = 1; n <= kSlotCount; n++) {
        const Util::String* set = PartsPanel::Find(_slotSets, n);
        if (set != nullptr && !set->IsEmpty()) {
            PartsPanel::Replace(_setPictureCounts, *set, CountSetPictures(*set, false));
        }
    }
}

// Shows a slot's marker when the set's hidden pictures equal the number stored by BuildSlotIndex:
// with 3 stored, 3 hidden show it and 2 do not. It hides no marker again; HideFoundMarkers does
// that at the next load.
void BasePartsInventoryView::UpdateFoundMarkers() {
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    for (int n = 1; n <= kSlotCount; n++) {
        const Util::String* set = PartsPanel::Find(_slotSets, n);
        if (set == nullptr || set->IsEmpty()) {
            continue;
        }
        const int32_t* count = PartsPanel::Find(_setPictureCounts, *set);
        if (count == nullptr || CountSetPictures(*set, true) != *count) {
            continue;
        }
        if (const Ptr<Element> marker = canvas->FindChild(Util::String("found_") + Util::String::FromInt(n))) {
            const int windowOrder = _windows.IsEmpty() ? kWindowOrder : _windows[0]->GetLayer();
            // The layer is set relative to the window's own, so that the marker keeps its place in
            // the order when the window's layer changes.
            PartsPanel::SetOrder(marker, windowOrder + kFoundMarkerOffset);
            marker->SetVisible(true);
        }
    }
}

void BasePartsInventoryView::HideFoundMarkers() {
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    for (int n = 1; n <= kSlotCount; n++) {
        if (const Ptr<Element> marker = canvas->FindChild(Util::String("found_") + Util::String::FromInt(n))) {
            marker->SetVisible(false);
        }
    }
}

// After a load, puts back the pictures of parts that are in the inventory but whose set is not
// complete yet.
void BasePartsInventoryView::RestoreHeldParts() {
    const Ptr<Element> canvas = Canvas();
    if (PartsPanel::Inventory() == nullptr || !canvas.IsValid()) {
        return;
    }
    // Both lists hold base names of sets. A set whose finished item is in the quest panel, or was
    // there and has been used, needs no single parts any more.
    const Util::Array<Util::String> completed = QuestItemNames(false);
    const Util::Array<Util::String> removed = QuestItemNames(true);
    for (const ItemRecord& record : PartsPanel::Inventory()->GetItems()) {
        if (record.kind != "Item" || record.name.IsEmpty() || PartsPanel::Contains(record.name, PartsPanel::kCompleteSuffix)) {
            continue;
        }
        const Util::String set = PartsInventoryManager::GetSetName(record.name);
        if (completed.FindIndex(set) != -1 || removed.FindIndex(set) != -1) {
            continue;
        }
        const Ptr<Element>* placeholder = PartsPanel::Find(_pictures, record.name);
        if (placeholder == nullptr) {
            continue;
        }
        // The held part stands in for its placeholder, so that the set's
        // last part still finds every other part found.
        HidePartPictures(record.name);
        const Util::String heldName = Util::String(PartsPanel::kPartPrefix) + record.name;
        // On a kept canvas the picture may still be there from an earlier load, so it is not added
        // a second time.
        if (canvas->FindChild(heldName).IsValid()) {
            continue;
        }
        const Ptr<Element> held = CreateModelElement(record.pictoGraphics);
        held->SetName(heldName);
        held->SetPosition((*placeholder)->GetPosition());
        canvas->AttachChild(held);
    }
}

// The three variants have to go together: one left visible would keep the hidden count below the
// total, and the set would not complete.
void BasePartsInventoryView::HidePartPictures(const Util::String& partName) {
    for (const Util::String& name : {partName, partName + PartsPanel::kLightSuffix, partName + PartsPanel::kCloseUpSuffix}) {
        if (const Ptr<Element>* picture = PartsPanel::Find(_pictures, name)) {
            (*picture)->SetVisible(false);
        }
    }
}

// Takes off exactly the elements found in the tables. RemoveAllPictures instead walks the canvas
// itself and so also removes the "part_" pictures, which are not in _pictures.
void BasePartsInventoryView::ClearPictures() {
    const Ptr<Element> canvas = Canvas();
    for (int i = 0; i < _pictures.Size(); i++) {
        const Ptr<Element>& picture = _pictures.ValueAtIndex(i);
        if (canvas.IsValid() && canvas->HasChild(picture)) {
            canvas->DetachChild(picture);
        }
    }
    _pictures.Clear();
    _shownByDefault.Clear();
    for (const PartRecord& record : _partRecords) {
        RemoveRecordElements(record);
    }
    _partRecords.Clear();
}

void BasePartsInventoryView::RemoveAllPictures() {
    const Ptr<Element> canvas = Canvas();
    if (canvas.IsValid()) {
        // A copy of the list, because RemoveChild changes the canvas's own children during the
        // loop.
        const Util::Array<Ptr<Element>> children = canvas->GetChildren();
        for (const Ptr<Element>& child : children) {
            const Util::String& name = child->GetName();
            // The element is compared as well as its name, so that another element on the canvas
            // with the same name stays.
            const bool isPicture = _pictures.Contains(name) && _pictures[name] == child;
            const bool isHeld = !name.IsEmpty() && name.FindStringIndex(PartsPanel::kPartPrefix, 0) == 0;
            if (isPicture || isHeld) {
                canvas->RemoveChild(child);
            }
        }
    }
    for (const PartRecord& record : _partRecords) {
        RemoveRecordElements(record);
    }
    _pictures.Clear();
    _partRecords.Clear();
    _shownByDefault.Clear();
}

// ---------------------------------------------------------------------------
// Flights and set completion

float BasePartsInventoryView::ComputeFlightDuration(float x0, float y0, float x1, float y1) {
    const float distance = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    // A speed of 80 units in 0.2 seconds, held between the shortest and the longest flight time.
    // From (0, 0) to (240, 320) the distance is 400, which gives 400 / 80 * 0.2 = 1 second before
    // the limits apply.
    return std::clamp(distance / 80.0f * 0.2f, kFlightMinSec, kFlightMaxSec);
}

// Handles two kinds of announcement. Without a big picture the part is put straight into its
// place, as after a load. With one, a big copy flies from the scene to the placeholder, and the
// small picture is attached only when UpdateFlight sees the landing.
void BasePartsInventoryView::StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message) {
    if (message->kind != "Item" || PartsPanel::IsHiddenByNameLeading()) {
        return;
    }
    PartRecord record;
    record.guid = message->guid;
    record.name = message->name;
    record.displayName = PartsPanel::UpperFirst(message->displayText);
    // Entered before anything can return, so the tooltip knows the part's text even when no
    // picture is placed.
    PartsPanel::AddFirst(_displayTexts, record.name, record.displayName);
    const Util::String& source = message->picto.IsEmpty() ? message->big : message->picto;
    // The folder in front of the slash names the part's level: "attic/wheel" gives "attic". Parts
    // placed without a flight are shown only if that level belongs to the group.
    const Util::String folder = PartsPanel::CutBefore(source, "/");
    record.picture = CreateModelElement(message->picto);
    record.picture->SetPickable(false);
    record.picture->SetName(record.name + PartsPanel::kPictoSuffix);
    record.picture.Cast<Item>()->SetGuid(message->guid);
    record.picture->SetSize(message->pictoSize);
    record.picture->SetUpdateWhenHidden(true);
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    if (message->big.IsEmpty()) {
        if (_groupLevels.FindIndex(folder) == -1) {
            return;
        }
        // A part announced again (each load restores the inventory) takes
        // the place of its earlier picture instead of piling up.
        DropArrivedRecords(record.guid);
        record.done = true;
        record.picture->SetPosition(GetElementPosition(record.name, false));
        const Ptr<Element> picture = record.picture;
        _partRecords.Append(record);
        if (message->setToMouse) {
            if (UIManager* ui = UIManager::Instance()) {
                // Whatever the cursor carries is let go before the new part is put on it.
                ui->ReleaseCursorElement();
                ui->SetCursorElement(picture);
            }
        }
        canvas->AttachChild(picture);
        // Runs after the record is appended, since the check looks for the part's guid among the
        // records.
        CheckSetCompletion(record.name);
        return;
    }
    // The panel opens to receive the part, except during a single running mini-game, where it
    // stays as it is.
    if (!PartsPanel::HasOneRunningGame()) {
        if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
            screen->ShowPartsPanel();
        }
    }
    record.bigPicture = CreateModelElement(message->big);
    record.bigPicture->SetPickable(false);
    record.phase = kPhaseFlying;
    // The message gives the top left corner, while elements are placed by their centre: a corner
    // at (100, 200) and a size of 60 by 40 start the flight at (130, 220).
    const Math::float2 start(message->position.x() + message->bigSize.x() / 2.0f,
                             message->position.y() + message->bigSize.y() / 2.0f);
    // Aims at the place in the open panel, because the panel may still be sliding up when the
    // flight starts.
    const Math::float2 end = GetElementPosition(record.name, true);
    const float duration = ComputeFlightDuration(start.x(), start.y(), end.x(), end.y());
    Ptr<UIAnimator> flight = UIAnimator::Create();
    flight->StartMove(start.x(), start.y(), end.x(), end.y(), duration);
    flight->SetCurved(true);
    flight->StartResize(message->bigSize.x(), message->bigSize.y(), message->pictoSize.x(), message->pictoSize.y(),
                        0.0f);
    record.bigPicture->SetPosition(start);
    record.bigPicture->SetSize(message->bigSize);
    record.bigPicture->SetAnimator(flight);
    record.bigPicture->SetUpdateWhenHidden(true);
    canvas->AttachChild(record.bigPicture);
    Ptr<ParticleElement> effect = ParticleElement::Create();
    effect->SetEffect(kFlightEffect);
    effect->SetLoop(true);
    effect->SetRenderDirty();
    // The effect has an animator of its own with the same path, time and curve, so that it travels
    // together with the big picture.
    Ptr<UIAnimator> effectFlight = UIAnimator::Create();
    effectFlight->StartMove(start.x(), start.y(), end.x(), end.y(), duration);
    effectFlight->SetCurved(true);
    effect->SetPosition(start);
    effect->SetAnimator(effectFlight);
    effect->SetUpdateWhenHidden(true);
    record.flightEffect = effect.Cast<Element>();
    canvas->AttachChild(record.flightEffect);
    record.picture->SetPosition(GetElementPosition(record.name, false));
    _partRecords.Append(record);
    // A new flight cancels the closing started by an earlier landing; the panel waits until this
    // part has landed too.
    _arrivalPending = false;
}

// Runs backwards, because erasing an entry moves the later ones down. Records still in flight are
// left alone, so a repeated announcement does not break off a flight.
void BasePartsInventoryView::DropArrivedRecords(const Util::Guid& guid) {
    for (int i = _partRecords.Size() - 1; i >= 0; i--) {
        if (_partRecords[i].guid == guid && _partRecords[i].done) {
            RemoveRecordElements(_partRecords[i]);
            _partRecords.EraseIndex(i);
        }
    }
}

// Goes by index and reads the size on each pass, since a landing can lead to new records while the
// loop runs.
void BasePartsInventoryView::UpdatePartRecords() {
    for (int i = 0; i < _partRecords.Size(); i++) {
        if (!_partRecords[i].done) {
            UpdateFlight(i);
        }
    }
}

void BasePartsInventoryView::UpdateFlight(int32_t index) {
    if (index < 0 || index >= _partRecords.Size()) {
        return;
    }
    PartRecord& record = _partRecords[index];
    // A flight has landed once its big picture has lost its animator. Records still on their way,
    // and those without a big picture, are passed over.
    if (record.phase != kPhaseFlying || !record.bigPicture.IsValid() || record.bigPicture->GetAnimator().IsValid()) {
        return;
    }
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    for (const Ptr<Element>& element : {record.bigPicture, record.flightEffect}) {
        if (element.IsValid() && canvas->HasChild(element)) {
            canvas->RemoveChild(element);
        }
    }
    // The position is read again at the landing, since the panel may have moved after the flight
    // began.
    record.picture->SetPosition(GetElementPosition(record.name, false));
    canvas->AttachChild(record.picture);
    // Set before the calls below, so that the record already counts as landed if they lead back
    // into this view, and the landing is not handled twice.
    record.done = true;
    // Copies: the calls below may append records and move the array.
    const Util::Guid guid = record.guid;
    const Util::String name = record.name;
    const Math::float2 place = record.picture->GetPosition();
    PartsPanel::ReportFound(guid);
    Ptr<ParticleElement> sparkle = ParticleElement::Create();
    sparkle->SetEffect(kArrivalEffect);
    sparkle->SetRenderDirty();
    sparkle->SetPosition(place);
    canvas->AttachChild(sparkle.Cast<Element>());
    // This hides the part's placeholder, which the markers count, so it has to come before
    // UpdateFoundMarkers.
    CheckSetCompletion(name);
    UpdateFoundMarkers();
    if (!_keepOpen) {
        _arrivalPending = true;
        _arrivalTime = PartsPanel::GameTime();
    }
}

// Marks a part as found and, if it was the last one of its set, swaps the parts for the finished
// item. It is called when a flight lands, when a part is placed without a flight, and for flights
// cut short by a save. A set without a waiting finished item is left untouched.
void BasePartsInventoryView::CheckSetCompletion(const Util::String& partName) {
    const Util::String set = PartsInventoryManager::GetSetName(partName);
    const Ptr<Element>* waiting = PartsPanel::Find(_completeItems, set);
    if (waiting == nullptr) {
        return;
    }
    // The finished item is already held, so the leftover parts are just cleared away, without
    // flight or sound.
    if (PartsPanel::InventoryHolds(PartsPanel::ItemGuid(*waiting))) {
        RemoveSetElements(set);
        return;
    }
    // A part without a placeholder cannot tell whether its set is complete.
    if (!_pictures.Contains(partName)) {
        return;
    }
    // Its light or close-up picture would keep the set from ever completing.
    HidePartPictures(partName);
    // The guids are gathered first, because reporting them may change _partRecords and upset a
    // loop over it.
    Util::Array<Util::Guid> found;
    for (const PartRecord& record : _partRecords) {
        if (record.name == partName) {
            found.Append(PartsPanel::ItemGuid(record.picture));
        }
    }
    for (const Util::Guid& guid : found) {
        PartsPanel::ReportFound(guid);
    }
    if (!AreAllPartsFound(partName)) {
        return;
    }
    // The parts go before CompleteSet puts the finished item on the canvas, as that item matches
    // the set too and would be removed with them.
    RemoveSetElements(set);
    CompleteSet(set);
    Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
    effect->sound = PartsPanel::ConfigString("sounds", "item_complete_effect", kCompleteSound);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->HandleMessage(effect.Cast<Messaging::Message>());
    }
}

// Compares hidden pictures with the total: with 3 pictures, 2 hidden means not yet. A set without
// pictures would give 0 and 0 and count as complete; CheckSetCompletion avoids this by first
// asking for the part's own placeholder.
bool BasePartsInventoryView::AreAllPartsFound(const Util::String& partName) const {
    const Util::String set = PartsInventoryManager::GetSetName(partName);
    return CountSetPictures(set, true) == CountSetPictures(set, false);
}

void BasePartsInventoryView::RemoveSetElements(const Util::String& setName) {
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    const Util::Array<Ptr<Element>> children = canvas->GetChildren();
    for (const Ptr<Element>& child : children) {
        if (!child->GetName().IsEmpty() && IsSetElement(child, setName)) {
            canvas->RemoveChild(child);
        }
    }
}

bool BasePartsInventoryView::IsSetElement(const Ptr<Element>& element, const Util::String& setName) const {
    const Util::String& name = element->GetName();
    if (GetPictureSetName(name) != setName) {
        return false;
    }
    // The layout's own elements ("slot_1", "found_2") stay whatever the set is called.
    if (_pictures.Contains(name) || name.FindStringIndex(PartsPanel::kPartPrefix, 0) == 0 || PartsPanel::EndsWith(name, PartsPanel::kPictoSuffix)) {
        return true;
    }
    // The finished item carries the bare name of its set, which another element could share, so
    // the element itself is compared.
    return _completedItems.Contains(setName) && _completedItems[setName].element == element;
}

// Adds the finished item to the quest panel, then shows it in one of two ways. Without an element
// of its own here, the quest panel opens at once. With one, that element first flies out of this
// panel, and UpdateCompletedItems opens the quest panel when the flight has ended.
void BasePartsInventoryView::CompleteSet(const Util::String& setName) {
    const Ptr<Element>* waiting = PartsPanel::Find(_completeItems, setName);
    if (waiting == nullptr) {
        return;
    }
    // Item and text are copied, so they stay valid whatever the calls to the quest panel and the
    // play screen do to the tables.
    const Ptr<Element> item = *waiting;
    const Util::String* text = PartsPanel::Find(_completeItemTexts, setName);
    const Util::String itemText = text != nullptr ? *text : Util::String();
    const Ptr<Element> canvas = Canvas();
    if (_completedItems.Contains(setName) && canvas.IsValid()) {
        canvas->AttachChild(_completedItems[setName].element);
    }
    QuestAddItem(item, itemText);
    const int index = _completedItems.FindIndex(setName);
    if (index == -1) {
        if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
            screen->ShowQuestPanel();
        }
        QuestShowAddedItem(item);
        return;
    }
    CompletedItemRecord& record = _completedItems.ValueAtIndex(index);
    const Math::float2 from = record.element->GetPosition();
    const Math::float2 size = record.element->GetSize();
    Ptr<UIAnimator> leave = UIAnimator::Create();
    leave->StartMove(from.x(), from.y(), kLeaveX, kLeaveY, kLeaveSec);
    leave->SetCurved(true);
    leave->StartResize(size.x(), size.y(), size.x() / 2.0f, size.y() / 2.0f, 0.0f);
    leave->StartAngle(360.0f, kLeaveSec, 0.0f);
    record.element->SetAnimator(leave);
    record.element->SetUpdateWhenHidden(true);
    record.state = CompletedLeaving;
}

// Takes a finished item through its two flights, one step each time its animator has ended:
// leaving turns into dropping, and after dropping the item is handed over and its entry erased.
// Waiting items are not on the canvas yet and are skipped.
void BasePartsInventoryView::UpdateCompletedItems() {
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    // Every entry is looked at once, also when one before it leaves.
    const Util::Array<Util::String> sets = _completedItems.KeysAsArray();
    for (const Util::String& set : sets) {
        // Looked up again on each pass, because an entry from the copied list may be gone by now
        // and the indices shift after an erase.
        const int index = _completedItems.FindIndex(set);
        if (index == -1) {
            continue;
        }
        CompletedItemRecord& record = _completedItems.ValueAtIndex(index);
        if (!record.element.IsValid() || !canvas->HasChild(record.element) || record.element->GetAnimator().IsValid()) {
            continue;
        }
        if (record.state == CompletedLeaving) {
            const Math::float2 from = record.element->GetPosition();
            const Math::float2 size = record.element->GetSize();
            Ptr<UIAnimator> drop = UIAnimator::Create();
            drop->StartMove(from.x(), from.y(), kDropX, kDropY, kDropSec);
            drop->SetCurved(true);
            drop->StartResize(size.x(), size.y(), 0.0f, 0.0f, 0.0f);
            record.element->SetAnimator(drop);
            record.state = CompletedDropping;
        } else if (record.state == CompletedDropping) {
            // Holds a reference to the element, so it can still be taken off the canvas after the
            // hand-over, whatever that does to the table.
            const Ptr<Element> element = record.element;
            HandOverCompletedItem(set);
            canvas->RemoveChild(element);
            PartsPanel::Erase(_completedItems, set);
        }
    }
}

void BasePartsInventoryView::HandOverCompletedItem(const Util::String& setName) {
    const Ptr<Element>* waiting = PartsPanel::Find(_completeItems, setName);
    if (waiting == nullptr) {
        return;
    }
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        screen->ShowQuestPanel();
    }
    QuestShowAddedItem(*waiting);
}

// A finished item announced by the inventory goes straight to the quest panel, without a flight
// through this one.
void BasePartsInventoryView::AddCompletedItem(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message) {
    const Ptr<Element> element = CreateModelElement(message->picto);
    element->SetName(PartsPanel::CutBefore(message->name, PartsPanel::kCompleteSuffix));
    element->SetPosition(Math::float2(message->position.x(), message->position.y()));
    PartsPanel::SetOrder(element, kPictureOrder);
    element.Cast<Item>()->SetGuid(message->guid);
    // If the quest panel does not take the item, or there is no quest panel, nothing is opened or
    // shown.
    if (!QuestAddItem(element, PartsPanel::UpperFirst(message->displayText))) {
        return;
    }
    if (!PartsPanel::HasOneRunningGame()) {
        if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
            screen->ShowQuestPanel();
        }
    }
    QuestShowAddedItem(element);
}

// Accepts empty pointers and elements that are not on the canvas, and tells by its result whether
// something was removed. RemoveRecordElements relies on this, as a record placed without a flight
// has no big picture and no effect.
bool BasePartsInventoryView::RemoveFromCanvas(const Ptr<Element>& element) {
    const Ptr<Element> canvas = Canvas();
    if (!element.IsValid() || !canvas.IsValid() || !canvas->HasChild(element)) {
        return false;
    }
    canvas->RemoveChild(element);
    return true;
}

void BasePartsInventoryView::RemoveRecordElements(const PartRecord& record) {
    RemoveFromCanvas(record.bigPicture);
    RemoveFromCanvas(record.picture);
    RemoveFromCanvas(record.flightEffect);
}

void BasePartsInventoryView::OnSave() {
    _barButtonsDisabled = false;
    // Finished items without an element of their own in this panel are dropped, and OnLoad makes
    // them again. For their sets the CheckSetCompletion below returns at once. The loop runs
    // backwards because it erases.
    for (int i = _completeItems.Size() - 1; i >= 0; i--) {
        if (!_completedItems.Contains(_completeItems.KeyAtIndex(i))) {
            _completeItems.EraseAtIndex(i);
        }
    }
    const Ptr<Element> canvas = Canvas();
    // Flights still under way end here: the flying elements go, the record counts as landed, and
    // the part is checked as if it had arrived.
    for (int i = 0; i < _partRecords.Size(); i++) {
        if (_partRecords[i].done) {
            continue;
        }
        PartRecord& record = _partRecords[i];
        for (const Ptr<Element>& element : {record.bigPicture, record.flightEffect}) {
            if (!element.IsValid()) {
                continue;
            }
            if (canvas.IsValid() && canvas->HasChild(element)) {
                canvas->RemoveChild(element);
            }
            element->SetAnimator(nullptr);
        }
        record.bigPicture = nullptr;
        record.flightEffect = nullptr;
        record.done = true;
        // Copied, because the check can lead to changes of the record array and leave the
        // reference to the record invalid.
        const Util::String name = record.name;
        CheckSetCompletion(name);
    }
    // Comes after the flights, since a part that has just been ended there may have completed its
    // set and started another finished item on its way. Items still moving are shown in the quest
    // panel at once and both their entries are erased.
    const Util::Array<Util::String> sets = _completedItems.KeysAsArray();
    for (const Util::String& set : sets) {
        const int index = _completedItems.FindIndex(set);
        if (index == -1) {
            continue;
        }
        const Ptr<Element> element = _completedItems.ValueAtIndex(index).element;
        if (!element.IsValid() || !canvas.IsValid() || !canvas->HasChild(element) || !element->GetAnimator().IsValid()) {
            continue;
        }
        element->SetAnimator(nullptr);
        if (const Ptr<Element>* waiting = PartsPanel::Find(_completeItems, set)) {
            QuestShowAddedItem(*waiting);
        }
        canvas->RemoveChild(element);
        PartsPanel::Erase(_completeItems, set);
        PartsPanel::Erase(_completedItems, set);
    }
    if (BasePlayScreenView* screen = PartsPanel::PlayScreen()) {
        // With switching off, the Hide() below jumps to the closed place, so no slide is under way
        // when the save is done.
        screen->SetPanelSwitching(false);
    }
    Hide();
}

// ---------------------------------------------------------------------------
// The quest panel

bool BasePartsInventoryView::QuestAddItem(const Ptr<Element>& element, const Util::String& text) {
    // Without a quest panel the result is false, the same as when the panel does not take the
    // item.
    BaseInventoryView* quest = PartsPanel::QuestPanel();
    return quest != nullptr && quest->AddItem(element, text);
}

void BasePartsInventoryView::QuestShowAddedItem(const Ptr<Element>& element) {
    if (BaseInventoryView* quest = PartsPanel::QuestPanel()) {
        quest->ShowAddedItem(element);
    }
}

// Gives the items now in the quest panel or, with removed set, those that have left it. Without a
// quest panel the list is empty, and RestoreHeldParts then takes no set for completed.
Util::Array<Util::String> BasePartsInventoryView::QuestItemNames(bool removed) const {
    BaseInventoryView* quest = PartsPanel::QuestPanel();
    if (quest == nullptr) {
        return {};
    }
    return removed ? quest->GetRemovedItemNames() : quest->GetItemNames();
}
