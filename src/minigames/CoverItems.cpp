/*
 * Runs a search for listed items, from reading the game's row to reporting it finished.
 * _itemStates holds a found flag for each item, which the win test reads; the two name tables, the
 * name counts and the labels are derived from the items and the database, and are thrown away when
 * the list is cleared. Start loads names, counts them and builds one label per distinct name. A
 * click then sets the flag, lowers the name's count, strikes the label at zero and tests for the
 * win. SetupFromRow must come first, and OnLoaded finds the list's window.
 */
#include "minigames/CoverItems.h"

#include "db/Column.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/Manager.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/CursorManager.h"
#include "managers/FontManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/TextsManagerBase.h"
#include "minigames/HOMiniGame.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"
#include "views/ViewContainer.h"

CORVANE_IMPLEMENT_CLASS(CoverItems, "WCIG", MiniGame);

namespace {
constexpr const char* kListItemCategory = "HOItem";
constexpr const char* kListStrikePrefix = "strike_";
constexpr const char* kListFoundEffect = "itemfoundtype";
constexpr uint32_t kLabelAlign = 10;
constexpr int kLabelsPerRow = 3;
constexpr int kLabelDepthAboveWindow = 10000;
constexpr int kStrikeDepth = 2000000;
const Math::float4 kDimmed(132.0f / 255.0f, 118.0f / 255.0f, 93.0f / 255.0f, 1.0f);

Util::String TextOf(const Util::Guid& id) {
    return TextsManagerBase::HasInstance() ? TextsManagerBase::Instance()->GetText(id) : Util::String();
}

Util::String Counted(const Util::String& name, int count) {
    Util::String text = name;
    text.Append(" x ");
    text.AppendInt(count);
    return text;
}

// The rows of "_Instance_HOItem" for the item; null when the reader does not open.
Ptr<Db::Reader> OpenItemRows(const Util::Guid& item) {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return Ptr<Db::Reader>();
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(HOMiniGame::kItemTableName);
    reader->AddFilterAttr(Attr::Attribute(Attr::Guid, item));
    return reader->Open() ? reader : Ptr<Db::Reader>();
}
} // namespace

CoverItems::CoverItems() = default;

CoverItems::~CoverItems() = default;

void CoverItems::Warn(const char* what) const {
    Core::Warning("CoverItems '%s': %s\n", _name.AsCharPtr(), what);
}

void CoverItems::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        // Invalid ids are dropped and a repeated id is entered once, so each item has a single
        // flag, at first not found.
        for (const Util::Guid& item : GuidsFromString(reader->GetString(Attr::Items))) {
            if (item.IsValid() && !_itemStates.Contains(item)) {
                _itemStates.Add(item, false);
            }
        }
    }
    RestoreFoundFlags();
    ParseLevels();
    if (_levels.IsEmpty()) {
        Warn("no level in GameLevel, the list is played nowhere");
    } else {
        _level = _levels[0];
    }
    _loaded = true;
}

// Only an opened reader with no rows marks an item found. When the reader does not open, nothing
// is known about the item and its flag stays as it was.
void CoverItems::RestoreFoundFlags() {
    for (int i = 0; i < _itemStates.Size(); i++) {
        const Ptr<Db::Reader> reader = OpenItemRows(_itemStates.KeyAtIndex(i));
        if (!reader.IsValid()) {
            continue;
        }
        if (reader->GetNumRows() == 0) {
            _itemStates.ValueAtIndex(i) = true;
        }
        reader->Close();
    }
}

bool CoverItems::IsOfLevel(const Util::String& level) const {
    return _levels.FindIndex(level) != -1;
}

// The window is looked up anew on each load. When it stays null, BuildList makes no labels, but
// the items can still be clicked and found.
void CoverItems::OnLoaded() {
    _listWindow = nullptr;
    if (InterfaceManagerBase::HasInstance()) {
        if (ViewContainer* playScreen = InterfaceManagerBase::Instance()->GetView(InterfaceManagerBase::PlayScreen)) {
            _listWindow = playScreen->FindWindow(kListWindowName);
        }
    }
    if (!_listWindow.IsValid()) {
        Warn("the play screen has no window \"Secondary\", the list is not shown");
    }
    _restartPending = false;
}

// Sets _state and _active itself and does not call MiniGame::Start. The interface is switched to
// the list window, and the skip control shown and reset, before the list is built.
void CoverItems::Start() {
    if (InterfaceManagerBase::HasInstance()) {
        Ptr<W2DGameFeature::SetInventory> inventory = W2DGameFeature::SetInventory::Create();
        inventory->inventory = kListWindowName;
        InterfaceManagerBase::Instance()->HandleMessage(inventory.Cast<Messaging::Message>());
        Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
        skip->visible = true;
        skip->reset = true;
        InterfaceManagerBase::Instance()->HandleMessage(skip.Cast<Messaging::Message>());
    }
    if (CursorManager::HasInstance()) {
        Ptr<W2DGameFeature::SetCursor> cursor = W2DGameFeature::SetCursor::Create();
        cursor->type = "default";
        cursor->visible = true;
        CursorManager::Instance()->HandleMessage(cursor.Cast<Messaging::Message>());
    }
    // BuildList takes its labels from the names that LoadItemNames stores, so the names come
    // first. _state turns Running last; in any other state CheckWin and hints do nothing.
    ActivateItems();
    LoadItemNames();
    BuildList();
    _state = Running;
    _active = true;
}

void CoverItems::OnEnter() {
    ActivateItems();
    // Items found while the list was away (a save, a level change) finish it.
    CheckWin();
}

// Makes the items visible and enabled across the game's levels. On the current level the living
// entities get messages; for another level the flags are written to the item table instead.
void CoverItems::ActivateItems() {
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    using W2DGameFeature::PropertyCalls;
    for (const Util::String& level : _levels) {
        if (level == current) {
            if (!EntityManager::HasInstance()) {
                continue;
            }
            for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntitiesByCategory(kListItemCategory)) {
                // The category may hold items of other games, so only those listed here are
                // touched.
                if (!entity.IsValid() || !_itemStates.Contains(entity->GetGuid(Attr::Guid))) {
                    continue;
                }
                const Util::Guid guid = entity->GetGuid(Attr::Guid);
                Ptr<Game::Entity> container;
                Util::Guid containerGuid;
                if (entity->HasAttr(Attr::Container) && entity->GetGuid(Attr::Container).IsValid()) {
                    containerGuid = entity->GetGuid(Attr::Container);
                    container = PropertyCalls::FindEntity(containerGuid);
                    if (!container.IsValid()) {
                        Warn("an item's container is not in the level");
                    }
                }
                PropertyCalls::SendVisibility(entity, guid, true);
                if (container.IsValid()) {
                    PropertyCalls::SendVisibility(container, containerGuid, true);
                }
                PropertyCalls::SendSetEnable(entity, guid, true);
                if (container.IsValid()) {
                    PropertyCalls::SendSetEnable(container, containerGuid, true);
                }
            }
        } else {
            // A game of pieces leaves the items' enabled flags as they are.
            const Ptr<Db::Writer> writer = OpenVisibilityWriter(HOMiniGame::kItemTableName, _type != Pieces);
            if (!writer.IsValid()) {
                continue;
            }
            for (int i = 0; i < _itemStates.Size(); i++) {
                // A found item's row was deleted with its pick-up; writing it
                // would bring the item back on that level.
                if (_itemStates.ValueAtIndex(i)) {
                    continue;
                }
                writer->BeginRow();
                writer->SetGuid(Attr::Guid, _itemStates.KeyAtIndex(i));
                writer->SetBool(Attr::W2DVisible, true);
                if (_type != Pieces) {
                    writer->SetBool(Attr::W2DEnabled, true);
                }
                writer->EndRow();
            }
            writer->Close();
        }
    }
}

// Sorts the items into two tables. With exactly one row the name is the text whose id stands in
// NameInMiniGame; otherwise the item's own id serves as text id and the name goes to
// _collectedNames. Names already present are kept, and an item whose reader does not open gets
// none.
void CoverItems::LoadItemNames() {
    for (int i = 0; i < _itemStates.Size(); i++) {
        const Util::Guid& item = _itemStates.KeyAtIndex(i);
        const Ptr<Db::Reader> reader = OpenItemRows(item);
        if (!reader.IsValid()) {
            continue;
        }
        if (reader->GetNumRows() == 1) {
            reader->SetToRow(0);
            const Util::Guid nameId = Util::Guid::FromStringStatic(reader->GetString(Attr::NameInMiniGame));
            if (!_itemNames.Contains(item)) {
                _itemNames.Add(item, TextOf(nameId));
            }
        } else if (!_collectedNames.Contains(item)) {
            _collectedNames.Add(item, TextOf(item));
        }
        reader->Close();
    }
}

// Counts items per name over both tables: two items named "Key" in _itemNames and one in
// _collectedNames give 3. The counts are added to what is there, so _nameCounts must be empty
// beforehand, which ClearList sees to.
void CoverItems::CountNames() {
    const auto count = [this](const Util::Dictionary<Util::Guid, Util::String>& names) {
        for (int i = 0; i < names.Size(); i++) {
            const int index = _nameCounts.FindIndex(names.ValueAtIndex(i));
            if (index == -1) {
                _nameCounts.Add(names.ValueAtIndex(i), 1);
            } else {
                _nameCounts.ValueAtIndex(index)++;
            }
        }
    };
    count(_itemNames);
    count(_collectedNames);
}

Util::String CoverItems::DisplayName(const Util::Guid& item) const {
    const int collected = _collectedNames.FindIndex(item);
    if (collected != -1) {
        return _collectedNames.ValueAtIndex(collected);
    }
    const int named = _itemNames.FindIndex(item);
    return named != -1 ? _itemNames.ValueAtIndex(named) : Util::String();
}

bool CoverItems::IsFound(const Util::Guid& item) const {
    const int index = _itemStates.FindIndex(item);
    return index != -1 && _itemStates.ValueAtIndex(index);
}

Ptr<Element> CoverItems::RootCanvas() const {
    return _listWindow.IsValid() ? _listWindow->GetRootCanvas().Cast<Element>() : Ptr<Element>();
}

// Positions are centres, so half the anchor's size is taken off to reach its corner. Index 4 lies
// in column 1 of row 1: with the corner at (0, 0) that gives x = 60 + 40 + 200 = 300 and y = 10 +
// 30 = 40.
Math::float2 CoverItems::LabelPosition(int index) const {
    const Ptr<Element> root = RootCanvas();
    const Ptr<Element> anchor = root.IsValid() ? root->FindChild(kAnchorName) : Ptr<Element>();
    Math::float2 leftTop(0.0f, 0.0f);
    if (anchor.IsValid()) {
        leftTop = anchor->GetPosition() - anchor->GetSize() * 0.5f;
    }
    const int column = index % kLabelsPerRow;
    const int row = index / kLabelsPerRow;
    return Math::float2(leftTop.x() + 60.0f + 40.0f + 200.0f * static_cast<float>(column),
                        leftTop.y() + 10.0f + 30.0f * static_cast<float>(row));
}

void CoverItems::BuildList() {
    const Ptr<Element> root = RootCanvas();
    // Labels that exist already mean the list is built; a second pass would count each name twice.
    if (!_labels.IsEmpty() || !root.IsValid()) {
        return;
    }
    if (!root->FindChild(kAnchorName).IsValid()) {
        Warn("the list window has no \"text_secondary\", the list starts at its corner");
    }
    CountNames();
    for (int i = 0; i < _itemStates.Size(); i++) {
        const Util::String name = DisplayName(_itemStates.KeyAtIndex(i));
        if (_labels.Contains(name)) {
            continue;
        }
        const int countIndex = _nameCounts.FindIndex(name);
        const int count = countIndex == -1 ? 0 : _nameCounts.ValueAtIndex(countIndex);
        Ptr<Text> label = Text::Create();
        label->SetName(name);
        label->SetText(count == 0 ? Util::String() : (count == 1 ? name : Counted(name, count)));
        label->SetColor(Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
        label->SetLayer(_listWindow->GetLayer() + kLabelDepthAboveWindow);
        // _labelOrder.Size() is the number of labels made so far, which fills the grid without
        // gaps when shared names are skipped. The loop index would leave holes.
        label->SetPosition(LabelPosition(_labelOrder.Size()));
        label->SetFontName("default");
        label->SetAlign(kLabelAlign);
        label->SetSize(Math::float2(240.0f, 10.0f));
        _labels.Add(name, label);
        _labelOrder.Append(label);
        root->AttachChild(label.Cast<Element>());
    }
    // Runs after all labels exist, because a strike is named by its label's index in _labels and a
    // later Add could shift that index. Each found item takes one off its name's count: of three
    // "Key" items with one found, the label reads "Key x 2".
    for (int i = 0; i < _itemStates.Size(); i++) {
        const Util::Guid& item = _itemStates.KeyAtIndex(i);
        if (_itemStates.ValueAtIndex(i) || _collectedNames.Contains(item)) {
            StrikeName(DisplayName(item));
        }
    }
}

void CoverItems::StrikeName(const Util::String& name) {
    const int index = _labels.FindIndex(name);
    if (index != -1) {
        StrikeLabel(index);
    }
}

// Takes one off the name's count and rewrites the label: from 3 it becomes "name x 2", from 2 the
// plain name, and from 1 the text stays and the line is drawn. A count that falls below 0 draws
// nothing, so the name gets no second line.
void CoverItems::StrikeLabel(int index) {
    const Ptr<Text> label = _labels.ValueAtIndex(index);
    const Util::String& name = _labels.KeyAtIndex(index);
    const Math::float2 size = label->GetSize();
    const Math::float2 leftTop = label->GetPosition() - size * 0.5f;
    const int countIndex = _nameCounts.FindIndex(name);
    if (countIndex == -1) {
        return;
    }
    const int count = --_nameCounts.ValueAtIndex(countIndex);
    if (count >= 2) {
        label->SetText(Counted(name, count));
    } else if (count == 1) {
        label->SetText(name);
    }
    Math::float4 extent(leftTop.x(), leftTop.y(), 0.0f, 0.0f);
    if (FontManager::HasInstance()) {
        extent = FontManager::Instance()->GetTextExtent(leftTop.x(), leftTop.y(), size.x(), size.y(),
                                                        static_cast<int32_t>(label->GetAlign()), label->GetText(),
                                                        label->GetFontName());
    }
    const Ptr<Element> root = RootCanvas();
    if (count != 0 || !root.IsValid()) {
        return;
    }
    // The line is 10 wider than the text. For a text at x 100 with width 80 the width is 90 and
    // the centre 100 + 40 - 8 = 132, so it runs from 87 to 177.
    const float width = extent.z() + 10.0f;
    const Math::float2 position(extent.x() + extent.z() / 2.0f - 8.0f, extent.y() + extent.w() / 2.0f);
    Ptr<EQuad> strike = EQuad::Create();
    Util::String strikeName(kListStrikePrefix);
    strikeName.AppendInt(index);
    strike->SetName(strikeName);
    strike->SetColor(kDimmed);
    strike->SetPosition(position);
    strike->SetLayer(kStrikeDepth);
    strike->SetSize(Math::float2(width, 3.0f));
    // The line grows from the text's left end.
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartResize(0.0f, 1.0f, width, 1.0f, 0.0f);
    // The position is the line's centre, which has to travel half a width to the right while the
    // line grows; with width 90 and centre 132 it moves from 87 to 132.
    animator->StartMove(position.x() - width / 2.0f, position.y(), position.x(), position.y(), kStrikeTime);
    strike->SetAnimator(animator);
    root->AttachChild(strike.Cast<Element>());
}

// Walks _labels by the same indices that named the strikes, so the canvas has to be cleared before
// the tables are. Without a canvas only the tables are emptied. Empty _labels and _nameCounts are
// what lets BuildList run afresh.
void CoverItems::ClearList() {
    const Ptr<Element> root = RootCanvas();
    for (int i = 0; i < _labels.Size(); i++) {
        if (!root.IsValid()) {
            break;
        }
        const Ptr<Element> label = _labels.ValueAtIndex(i).Cast<Element>();
        if (root->HasChild(label)) {
            root->RemoveChild(label);
        }
        Util::String strikeName(kListStrikePrefix);
        strikeName.AppendInt(i);
        if (const Ptr<Element> strike = root->FindChild(strikeName); strike.IsValid()) {
            root->RemoveChild(strike);
        }
    }
    _labels.Clear();
    _labelOrder.Clear();
    _nameCounts.Clear();
    _collectedNames.Clear();
    _itemNames.Clear();
}

// Dims a label when its item is found and the name's count is 0, and otherwise turns it white.
// Items sharing a name set the same label, and a count above 0 keeps it white for all of them.
// After ClearList _itemNames is empty and nothing is coloured.
void CoverItems::OnFrame() {
    if (_itemNames.IsEmpty()) {
        return;
    }
    for (int i = 0; i < _itemStates.Size(); i++) {
        const Util::Guid& item = _itemStates.KeyAtIndex(i);
        const Util::String name = DisplayName(item);
        const int countIndex = _nameCounts.FindIndex(name);
        const bool gone = (_itemStates.ValueAtIndex(i) || _collectedNames.Contains(item)) && countIndex != -1 &&
                          _nameCounts.ValueAtIndex(countIndex) == 0;
        const int labelIndex = _labels.FindIndex(name);
        if (labelIndex != -1) {
            _labels.ValueAtIndex(labelIndex)->SetColor(gone ? kDimmed : Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
}

// A click matters only for a listed item, and a hint message is marked handled only when a hint
// was shown. A skip finishes the game whatever is still to be found.
void CoverItems::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::ItemFound::MessageId)) {
        const Util::Guid& item = message.Cast<W2DGameFeature::ItemFound>()->guid;
        const int index = _itemStates.FindIndex(item);
        if (index != -1) {
            _itemStates.ValueAtIndex(index) = true;
            CheckWin();
        }
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::Guid item = message.Cast<W2DInputFeature::Clicked>()->guid;
        if (_itemStates.Contains(item)) {
            OnClicked(item);
        }
    } else if (message->CheckId(W2DGameFeature::Hint::MessageId)) {
        if (_state == Running && ShowHint()) {
            message->SetHandled();
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

// Expects an item that is in _itemStates, as HandleMessage checks; the index is used untested. The
// flag is set even when the entity is missing, so such an item cannot keep the game from being
// won.
void CoverItems::OnClicked(const Util::Guid& item) {
    const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
    _itemStates.ValueAtIndex(_itemStates.FindIndex(item)) = true;
    W2DGameFeature::PropertyCalls::PlayEffect("item_found");
    if (const Ptr<Element> root = RootCanvas(); root.IsValid()) {
        Ptr<ParticleElement> effect = ParticleElement::Create();
        effect->SetEffect(kListFoundEffect);
        effect->SetLoop(false);
        effect->SetPosition(MousePosition());
        effect->SetRenderDirty();
        root->AttachChild(effect.Cast<Element>());
    }
    if (!entity.IsValid()) {
        Warn("a clicked item is not in the level");
    } else if (InventoryManagerBase::HasInstance()) {
        InventoryManagerBase::Instance()->AddFoundItem(entity);
    }
    // The strike needs the names and labels, which a win in CheckWin clears through Finish.
    StrikeName(DisplayName(item));
    CheckWin();
}

// Finishes once no flag is false; with no items at all that holds at once. The state test keeps
// this check from finishing a completed game again.
void CoverItems::CheckWin() {
    if (_state != Running) {
        return;
    }
    for (int i = 0; i < _itemStates.Size(); i++) {
        if (!_itemStates.ValueAtIndex(i)) {
            return;
        }
    }
    Finish();
}

// Looks only on the first of the game's levels and stops at the first item that HintAt accepts.
bool CoverItems::ShowHint() {
    if (_levels.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < _itemStates.Size(); i++) {
        if (HintAt(FindLevelItem(_itemStates.KeyAtIndex(i), _levels[0]))) {
            return true;
        }
    }
    return false;
}

// Drops the items and levels too, which SetupFromRow fills, so the game must be set up again
// before it can be played.
void CoverItems::Stop() {
    _itemStates.Clear();
    _levels.Clear();
    _labels.Clear();
    _labelOrder.Clear();
    _collectedNames.Clear();
    _nameCounts.Clear();
    _listWindow = nullptr;
    MiniGame::Stop();
}

// Only the list goes; the flags in _itemStates stay, and OnEnter tests them on return.
void CoverItems::OnLeave() {
    ClearList();
}

// Leaves Running first, so that a CheckWin arriving during the announcement returns at once.
void CoverItems::Finish() {
    _state = Completed;
    ClearList();
    AnnounceFinished();
    // A won list is written as completed: after a restart its items are gone
    // and it could never be won again.
    _saveAfterFinish = true;
}
