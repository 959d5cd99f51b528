/*
 * Runs a search game on a Guid-keyed table of found flags. SetupFromRow fills the table from the
 * database row; Start hides the ordinary items and shows the game's own, by message on the current
 * level and through the database for the others. Clicks and item messages set flags and lead to
 * CheckWin, which calls Finish once no flag is open. CheckWin also runs on level entry and on
 * save, so a win that could not be taken at one moment is taken later.
 */
#include "minigames/HOMiniGame.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/Manager.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/SoundManager.h"

CORVANE_IMPLEMENT_CLASS(HOMiniGame, "WHMG", MiniGame);

namespace {
// Start hides this category and Finish restores it, so both must use the same name or hidden items
// would stay hidden.
constexpr const char* kHiddenCategory = "Item";
constexpr const char* kItemCategory = "HOItem";
} // namespace

HOMiniGame::HOMiniGame() = default;

HOMiniGame::~HOMiniGame() = default;

Util::Array<Util::Guid> HOMiniGame::GetItems() const {
    return _items.KeysAsArray();
}

bool HOMiniGame::IsItemFound(const Util::Guid& item) const {
    const int index = _items.FindIndex(item);
    return index != -1 && _items.ValueAtIndex(index);
}

bool HOMiniGame::HasItem(const Util::Guid& item) const {
    return _items.Contains(item);
}

// An unlisted Guid becomes a new item, and with found false it is one more that CheckWin waits
// for. The message handlers therefore test HasItem first.
void HOMiniGame::SetItemFound(const Util::Guid& item, bool found) {
    const int index = _items.FindIndex(item);
    if (index == -1) {
        _items.Add(item, found);
    } else {
        _items.ValueAtIndex(index) = found;
    }
}

bool HOMiniGame::IsOfLevel(const Util::String& level) const {
    return _levels.FindIndex(level) != -1;
}

void HOMiniGame::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    // An older world may lack the columns: no items, nothing hidden.
    if (reader->HasAttr(Attr::Items)) {
        for (const Util::Guid& item : GuidsFromString(reader->GetString(Attr::Items))) {
            // Text that is no Guid names no item.
            if (item.IsValid() && !_items.Contains(item)) {
                _items.Add(item, false);
            }
        }
    }
    // Must follow the filling of _items, because it looks up the row of each item in that table.
    MarkMissingItemsFound();
    ParseLevels();
    if (reader->HasAttr(Attr::ItemsState)) {
        ParseItemsState(reader->GetString(Attr::ItemsState));
    }
    _loaded = true;
}

void HOMiniGame::MarkMissingItemsFound() {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    for (int i = 0; i < _items.Size(); i++) {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(database);
        reader->SetTableName(kItemTableName);
        reader->AddFilterAttr(Attr::Attribute(Attr::Guid, _items.KeyAtIndex(i)));
        if (reader->Open()) {
            // Only an opened query without rows marks the item. If Open fails the flag stays as it
            // was, so a failed read does not pass for a find.
            if (reader->GetNumRows() == 0) {
                _items.ValueAtIndex(i) = true;
            }
            reader->Close();
        }
    }
}

void HOMiniGame::Start() {
    HideLevelItems(kHiddenCategory);
    ShowItems();
    // CheckWin does nothing until the state is Running, and Save writes no row until _active is
    // set.
    _state = Running;
    _active = true;
    MiniGame::Start();
}

void HOMiniGame::ShowItems() {
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Util::String& level : _levels) {
        if (level == current) {
            ShowLiveItems();
        } else {
            ShowStoredItems();
        }
    }
}

void HOMiniGame::ShowLiveItems() {
    if (!EntityManager::HasInstance()) {
        return;
    }
    using W2DGameFeature::PropertyCalls;
    for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntitiesByCategory(kItemCategory)) {
        if (!entity.IsValid() || !_items.Contains(entity->GetGuid(Attr::Guid))) {
            continue;
        }
        const Util::Guid guid = entity->GetGuid(Attr::Guid);
        // An item without a valid link is shown; otherwise the linked item decides. The container,
        // if there is one, gets the same value as the item.
        bool shown = true;
        if (entity->HasAttr(Attr::Link) && entity->GetGuid(Attr::Link).IsValid()) {
            shown = IsLinkedItemShown(entity->GetGuid(Attr::Link));
        }
        Ptr<Game::Entity> container;
        Util::Guid containerGuid;
        if (entity->HasAttr(Attr::Container) && entity->GetGuid(Attr::Container).IsValid()) {
            containerGuid = entity->GetGuid(Attr::Container);
            // A container that is not loaded is a data fault: the look-up is fatal.
            container = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, containerGuid), true);
        }
        PropertyCalls::SendVisibility(entity, guid, shown);
        if (container.IsValid()) {
            PropertyCalls::SendVisibility(container, containerGuid, shown);
        }
        PropertyCalls::SendSetEnable(entity, guid, shown);
        if (container.IsValid()) {
            PropertyCalls::SendSetEnable(container, containerGuid, shown);
        }
    }
}

void HOMiniGame::ShowStoredItems() {
    const Ptr<Db::Writer> writer = OpenVisibilityWriter(kItemTableName);
    if (!writer.IsValid()) {
        return;
    }
    for (int i = 0; i < _items.Size(); i++) {
        // A found item was picked up and its row deleted; writing it would
        // bring back a row that no level loads, and the game could never be
        // won again after the next load.
        if (_items.ValueAtIndex(i)) {
            continue;
        }
        writer->BeginRow();
        writer->SetGuid(Attr::Guid, _items.KeyAtIndex(i));
        writer->SetBool(Attr::W2DVisible, true);
        // For the Pieces type the stored item is visible but disabled, and OnClicked ignores it as
        // long as it stays so.
        writer->SetBool(Attr::W2DEnabled, _type != Pieces);
        writer->EndRow();
    }
    writer->Close();
}

void HOMiniGame::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::ItemFound::MessageId)) {
        // The reference points into the message, which the caller's pointer keeps alive after the
        // temporary cast result is gone.
        const Util::Guid& item = message.Cast<W2DGameFeature::ItemFound>()->guid;
        if (HasItem(item)) {
            SetItemFound(item, true);
            CheckWin();
        }
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::Guid item = message.Cast<W2DInputFeature::Clicked>()->guid;
        if (HasItem(item)) {
            OnClicked(item);
        }
    } else if (message->CheckId(W2DGameFeature::UseItemInMinigame::MessageId)) {
        const Ptr<W2DGameFeature::UseItemInMinigame> use = message.Cast<W2DGameFeature::UseItemInMinigame>();
        // A foreign or already found item is refused and the message ends here; an item still open
        // leaves the message untouched.
        if (!HasItem(use->guid) || IsItemFound(use->guid)) {
            use->used = false;
            message->SetHandled();
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void HOMiniGame::OnClicked(const Util::Guid& item) {
    // An item of the list that is not loaded is a data fault: the look-up is fatal.
    const Ptr<Game::Entity> entity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, item), true);
    if (!entity->GetBool(Attr::W2DEnabled)) {
        return;
    }
    W2DGameFeature::PropertyCalls::PlayEffect("item_found");
    if (InventoryManagerBase::HasInstance()) {
        InventoryManagerBase::Instance()->AddFoundItem(entity);
    }
    // The flag is set before the check, so that the click on the last open item wins at once.
    SetItemFound(item, true);
    CheckWin();
}

void HOMiniGame::OnEnter() {
    CheckWin();
}

void HOMiniGame::CheckWin() {
    if (_state != Running || !IsOfLevel(BaseGameFeatureUnit::GetCurrentLevel())) {
        return;
    }
    // With flags true, true, false the loop returns at the third item and the game goes on. An
    // empty list has nothing to stop it, so a running game without items finishes at its first
    // check on one of its levels.
    for (int i = 0; i < _items.Size(); i++) {
        if (!_items.ValueAtIndex(i)) {
            return;
        }
    }
    Finish();
}

void HOMiniGame::Finish() {
    // Leaving Running keeps later CheckWin calls, such as the one in Save, from finishing the game
    // a second time.
    _state = Completed;
    RestoreLevelItems(kHiddenCategory);
    AnnounceFinished();
    _saveAfterFinish = true;
}

void HOMiniGame::Save() {
    if (_active) {
        // The write comes before the check, so a win found by this very save came too late for the
        // row just written; Finish sets _saveAfterFinish.
        WriteState();
    }
    CheckWin();
}

void HOMiniGame::WriteState() {
    const Util::String state = ItemsStateToString();
    WriteRow(&state);
}
