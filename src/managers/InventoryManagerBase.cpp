/*
 * Keeps the list of held items and reports arrivals and departures as messages. Items come from a
 * GiveItem message, a scene entity or the saved table, are checked by Guid, appended to `_items`
 * and announced through the manager's own HandleMessage; removal announces first and erases
 * afterwards. Loading merges the saved rows into the list and announces the restored records,
 * while saving rewrites the table from the list. Since announcements are dispatched within the
 * call, a listener can call back in and change `_items` before it returns.
 */
#include "managers/InventoryManagerBase.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

CORVANE_IMPLEMENT_CLASS(InventoryManagerBase, "IRMA", Game::Manager);

namespace {
const char* const kInventoryTable = "_Inventory";
const char* const kItemTable = "_Instance_Item";

// Sizes and offsets are stored as four floats of which the first two count: (64, 32, 0, 0) gives
// (64, 32).
Math::float2 InventoryXY(const Math::float4& value) {
    return Math::float2(value.x(), value.y());
}

// The world database is the player's to edit: a column (or an entity's
// attribute) that is missing reads as empty.
template <class SOURCE>
Util::String InventoryString(const SOURCE& source, const Attr::AttributeDefinition& attr) {
    return source.HasAttr(attr) ? source.GetString(attr) : Util::String();
}
} // namespace

InventoryManagerBase::InventoryManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InventoryManagerBase::~InventoryManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

// The list is changed before the message is passed on, so a listener to GiveItem or HotSpotFeeded
// finds the inventory already updated, and hears the nested announcement before the message that
// caused it.
void InventoryManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::GiveItem::MessageId)) {
        const Ptr<W2DGameFeature::GiveItem> give = message.Cast<W2DGameFeature::GiveItem>();
        Ptr<Game::Entity> entity;
        if (EntityManager::HasInstance()) {
            entity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, give->guid), false);
        }
        // An item present in the scene is preferred to its table row: the entity also supplies the
        // scene graphics, click mask and hint text, which ReadItemRecord does not fill, and it has
        // to leave the scene.
        if (entity.IsValid()) {
            GiveItemEntity(entity, give->setToMouse, true);
        } else {
            GiveItemByGuid(give->guid, give->setToMouse);
        }
    } else if (message->CheckId(W2DGameFeature::HotSpotFeeded::MessageId)) {
        OnHotSpotFeeded(message.Cast<W2DGameFeature::HotSpotFeeded>());
    }
    // ReturnItem changes nothing here: its listeners hear it below.
    Game::Manager::HandleMessage(message);
}

// Nothing is saved here, so the save pass must have run before if the items are to come back.
void InventoryManagerBase::OnDeactivate() {
    Game::Manager::OnDeactivate();
    _items.Clear();
}

// The read skips items already held, so the list survives a repeated load. Records with `restored`
// set are announced again at each load, as not given, and reported found right after; items gained
// since then have `restored` 0 and are passed over.
void InventoryManagerBase::OnLoad() {
    LoadInventory();
    for (int i = 0; i < _items.Size(); i++) {
        if (_items[i].restored == 0) {
            continue;
        }
        AnnounceItemAdded(i, false, false);
        SendItemFound(_items[i].guid);
    }
}

void InventoryManagerBase::OnSave() {
    SaveInventory();
}

void InventoryManagerBase::OnReset() {
    _items.Clear();
}

void InventoryManagerBase::GiveItemByGuid(const Util::Guid& guid, bool setToMouse) {
    // A held Guid is refused here as on every other way in: a used item must
    // not stay usable, and "_Inventory" keys its rows by Guid.
    if (HasItem(guid)) {
        return;
    }
    // A failed read gives a nil Guid, which AppendRecord refuses, so an unknown item ends here
    // without an announcement.
    if (AppendRecord(ReadItemRecord(guid))) {
        // AppendRecord puts the new record last: with three items held before, it sits at index 3
        // of a list of size 4.
        AnnounceItemAdded(_items.Size() - 1, setToMouse, true);
    }
}

void InventoryManagerBase::GiveItemEntity(const Ptr<Game::Entity>& entity, bool setToMouse, bool given) {
    if (!entity.IsValid()) {
        return;
    }
    if (AddItemFromEntity(entity)) {
        AnnounceItemAdded(_items.Size() - 1, setToMouse, given);
    }
    // This runs even when nothing was appended, so a scene copy of an item already held disappears
    // too.
    if (EntityManager::HasInstance()) {
        EntityManager::Instance()->DeleteEntityDelayed(entity);
    }
}

void InventoryManagerBase::AddFoundItem(const Ptr<Game::Entity>& entity) {
    GiveItemEntity(entity, false, false);
}

// Apart from the Guid the record keeps its defaults: no texts or pictures, zero sizes and the kind
// "Item", which means that it is saved. A nil or held Guid is dropped silently.
void InventoryManagerBase::AddItemByGuid(const Util::Guid& guid) {
    ItemRecord record;
    record.guid = guid;
    AppendRecord(record);
}

// ItemFound matches neither branch of HandleMessage, so the list stays as it is and the message
// goes on to the attached ports.
void InventoryManagerBase::SendItemFound(const Util::Guid& guid) {
    Ptr<W2DGameFeature::ItemFound> found = W2DGameFeature::ItemFound::Create();
    found->guid = guid;
    HandleMessage(found.Cast<Messaging::Message>());
}

// While listeners handle the announcement the item is still in the list, so HasItem answers true
// and its record can still be looked up.
void InventoryManagerBase::RemoveItem(const Util::Guid& guid) {
    for (int i = 0; i < _items.Size(); i++) {
        if (_items[i].guid != guid) {
            continue;
        }
        Ptr<W2DGameFeature::RemovingItemFromInventory> removing = W2DGameFeature::RemovingItemFromInventory::Create();
        removing->guid = _items[i].guid;
        removing->displayText = _items[i].displayText;
        HandleMessage(removing.Cast<Messaging::Message>());
        // A listener may have changed the list meanwhile: erase by Guid.
        for (int j = 0; j < _items.Size(); j++) {
            if (_items[j].guid == guid) {
                _items.EraseIndex(j);
                break;
            }
        }
        // Leaving at once is needed: the list may have shifted under `i`, and since Guids are
        // unique in it there is no second match to look for.
        return;
    }
}

bool InventoryManagerBase::HasItem(const Util::Guid& guid) const {
    for (const ItemRecord& record : _items) {
        if (record.guid == guid) {
            return true;
        }
    }
    return false;
}

// Loads a temporary model just to read its bounding box. This is synchronous file work, which is
// why records store the results in their size fields instead of asking again.
Math::float2 InventoryManagerBase::GetModelSize(const Util::String& modelName) {
    // Records leave unused pictures empty: nothing to measure.
    if (modelName.IsEmpty()) {
        return Math::float2(0.0f, 0.0f);
    }
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    // The bare name is turned into a resource path: "key" becomes "wmdl:key.wmdl".
    model->SetResourceId(Util::String("wmdl:") + modelName + Util::String(".wmdl"));
    model->SetLoader(W2D::W2DModelLoader::Create());
    // With asynchronous loading off, the state that Load returns is final and can be tested at
    // once.
    model->SetAsyncEnabled(false);
    Math::float2 size(0.0f, 0.0f);
    // A model file that ends before its end tag keeps the unit box it was
    // made with, deep in z as no flat quad's box is.
    const Math::bbox unread;
    if (model->Load() == Resources::Resource::Loaded) {
        const Math::bbox& box = model->GetBoundingBox();
        // The box counts as unread when both z bounds still equal the default ones; one differing
        // bound is enough to accept it. A flat quad from x 10 to 74 and y 5 to 37 then gives (64,
        // 32).
        if (box.pmin.z() != unread.pmin.z() || box.pmax.z() != unread.pmax.z()) {
            size = Math::float2(box.pmax.x() - box.pmin.x(), box.pmax.y() - box.pmin.y());
        }
    }
    model->SetLoader(nullptr);
    model->Unload();
    return size;
}

// Returns a copy, so callers can walk it while the list changes, and edits to it do not reach the
// manager.
Util::Array<ItemRecord> InventoryManagerBase::GetItems() const {
    return _items;
}

void InventoryManagerBase::OnHotSpotFeeded(const Ptr<W2DGameFeature::HotSpotFeeded>& message) {
    RemoveItem(message->item);
}

// The result tells whether an id was present, not whether a text was found: without a texts
// manager a non-empty id still returns true and leaves `displayText` empty.
bool InventoryManagerBase::ReadDisplayText(const Util::String& textId, Util::String& displayText) {
    if (textId.IsEmpty()) {
        return false;
    }
    // An id the texts lack gives the texts manager's default text.
    displayText = TextsManagerBase::HasInstance()
                      ? TextsManagerBase::Instance()->GetText(Util::Guid::FromStringStatic(textId))
                      : Util::String();
    return true;
}

template <class SOURCE>
void InventoryManagerBase::ReadItemColumns(const SOURCE& source, ItemRecord& record) {
    record.name = InventoryString(source, Attr::Name);
    record.bigGraphics = InventoryString(source, Attr::W2DItemBigGraphics);
    record.glowGraphics = InventoryString(source, Attr::W2DItemGlowGraphics);
    record.pictoGraphics = InventoryString(source, Attr::W2DItemPictoGraphics);
    // A name for mini-games, when there is one, wins.
    ReadDisplayText(InventoryString(source, Attr::NormalName), record.displayText);
    // The order of these two calls makes the choice: an empty id leaves the text from NormalName
    // in place, a filled one overwrites it.
    ReadDisplayText(InventoryString(source, Attr::NameInMiniGame), record.displayText);
    if (source.HasAttr(Attr::Transform)) {
        // Row 3 of the matrix holds the translation, which is the item's place in the scene.
        record.position = source.GetMatrix44(Attr::Transform).row(3);
    }
    // The picture names must already be in the record here, because the sizes are measured from
    // them.
    record.pictoSize = GetModelSize(record.pictoGraphics);
    record.glowSize = GetModelSize(record.glowGraphics);
    record.bigSize = GetModelSize(record.bigGraphics);
    if (source.HasAttr(Attr::NormalSize)) {
        record.normalSize = InventoryXY(source.GetFloat4(Attr::NormalSize));
    }
    if (source.HasAttr(Attr::GlowOffset)) {
        record.glowOffset = InventoryXY(source.GetFloat4(Attr::GlowOffset));
    }
}

ItemRecord InventoryManagerBase::ReadItemRecord(const Util::Guid& guid) {
    ItemRecord record;
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!guid.IsValid() || !database.IsValid()) {
        return record;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kItemTable);
    reader->AddFilterAttr(Attr::Attribute(Attr::Guid, guid));
    if (!reader->Open()) {
        return record;
    }
    if (reader->GetNumRows() > 0) {
        // Should several rows match the Guid, the first one is used.
        reader->SetToRow(0);
        // The Guid is set only after a row was found, which makes it the sign of success that
        // callers test; the early returns above leave it nil.
        record.guid = guid;
        ReadItemColumns(*reader, record);
        record.kind = "Item";
    }
    reader->Close();
    return record;
}

bool InventoryManagerBase::AddItemFromEntity(const Ptr<Game::Entity>& entity) {
    if (!entity.IsValid() || !entity->HasAttr(Attr::Guid)) {
        return false;
    }
    const Util::Guid& guid = entity->GetGuid(Attr::Guid);
    // Tested before the pictures are measured, so a duplicate costs no model loading.
    if (!guid.IsValid() || HasItem(guid)) {
        return false;
    }
    ItemRecord record;
    record.guid = guid;
    record.graphics = InventoryString(*entity, Attr::W2DGraphics);
    record.clickMask = InventoryString(*entity, Attr::W2DInputClickMask);
    record.graphicsSize = GetModelSize(record.graphics);
    ReadItemColumns(*entity, record);
    record.hintMessage = InventoryString(*entity, Attr::HintMsg);
    // The kind decides whether the item outlives the session: IsSaved accepts "Item", so an
    // "HOItem" is held and announced but left out of the table. Other categories are treated as
    // "Item".
    record.kind = entity->GetCategory() == "HOItem" ? "HOItem" : "Item";
    _items.Append(record);
    return true;
}

// The message is filled completely before it is dispatched. `record` refers into `_items`, so it
// must not be used after HandleMessage, where a listener may have changed the list.
void InventoryManagerBase::AnnounceItemAdded(int index, bool setToMouse, bool given) {
    if (index < 0 || index >= _items.Size()) {
        return;
    }
    const ItemRecord& record = _items[index];
    Ptr<W2DGameFeature::StartAddingItemToInventoryMsg> msg = W2DGameFeature::StartAddingItemToInventoryMsg::Create();
    msg->guid = record.guid;
    msg->displayText = record.displayText;
    msg->name = record.name;
    msg->graphics = record.graphics;
    msg->picto = record.pictoGraphics;
    msg->big = record.bigGraphics;
    msg->glow = record.glowGraphics;
    msg->position = record.position;
    msg->graphicsSize = record.graphicsSize;
    msg->normalSize = record.normalSize;
    msg->pictoSize = record.pictoSize;
    msg->glowSize = record.glowSize;
    msg->bigSize = record.bigSize;
    msg->glowOffset = record.glowOffset;
    msg->clickMask = record.clickMask;
    msg->kind = record.kind;
    msg->counter = record.counter;
    msg->restored = record.restored != 0;
    msg->hintMessage = record.hintMessage;
    msg->setToMouse = setToMouse;
    msg->given = given;
    HandleMessage(msg.Cast<Messaging::Message>());
}

void InventoryManagerBase::SaveInventory() {
    // Replacing the whole table also removes the rows of items used up since the last save; if
    // they stayed, the next load would bring those items back.
    WriteInventory(false, true);
}

void InventoryManagerBase::LoadInventory() {
    ReadInventory(false);
}

bool InventoryManagerBase::IsSaved(const ItemRecord& record) const {
    return record.kind == "Item";
}

// With namesApart false the internal name is lost: an item with name "key_01" and text "Old key"
// is stored with "Old key" in Name. Sizes, position and the other pictures are not stored in
// either form.
void InventoryManagerBase::WriteInventory(bool namesApart, bool replaceTable) {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kInventoryTable);
    writer->SetReplaceTable(replaceTable);
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
    if (namesApart) {
        writer->AddColumn(Db::Column(Attr::NormalName, Db::Column::Default));
    }
    writer->AddColumn(Db::Column(Attr::W2DItemPictoGraphics, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    // An empty list still opens and closes the writer, so saving after the last item was used is
    // not skipped.
    for (const ItemRecord& record : _items) {
        if (!IsSaved(record)) {
            continue;
        }
        writer->BeginRow();
        writer->SetGuid(Attr::Guid, record.guid);
        if (namesApart) {
            writer->SetString(Attr::Name, record.name);
            writer->SetString(Attr::NormalName, record.displayText);
        } else {
            writer->SetString(Attr::Name, record.displayText);
        }
        writer->SetString(Attr::W2DItemPictoGraphics, record.pictoGraphics);
        writer->EndRow();
    }
    writer->Close();
}

// Needs the same namesApart value as the WriteInventory call that made the table, since Name holds
// the display text in one form and the internal name in the other. With false, "Old key" comes
// back as `displayText` and `name` stays empty.
void InventoryManagerBase::ReadInventory(bool namesApart) {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kInventoryTable);
    if (!reader->Open()) {
        return;
    }
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        ItemRecord record;
        if (reader->HasAttr(Attr::Guid)) {
            record.guid = reader->GetGuid(Attr::Guid);
        }
        // A nil or already held Guid (a hand-edited table) is skipped.
        if (!record.guid.IsValid() || HasItem(record.guid)) {
            continue;
        }
        record.pictoGraphics = InventoryString(*reader, Attr::W2DItemPictoGraphics);
        if (namesApart) {
            record.name = InventoryString(*reader, Attr::Name);
            record.displayText = InventoryString(*reader, Attr::NormalName);
        } else {
            record.displayText = InventoryString(*reader, Attr::Name);
        }
        // Must come before the measuring, so that a dropped picture is empty by then and gets the
        // size (0, 0) without a load attempt.
        ForgetMissingPicture(record);
        record.pictoSize = GetModelSize(record.pictoGraphics);
        // This mark is what makes OnLoad announce the record.
        record.restored = 1;
        _items.Append(record);
    }
    reader->Close();
}

void InventoryManagerBase::ForgetMissingPicture(ItemRecord& record) {
    if (record.pictoGraphics.IsEmpty() || W2D::W2DModelLoader::HasModelFile(record.pictoGraphics)) {
        return;
    }
    // A world saved by an older game may name a picture this one no longer
    // ships: that is no broken install. The item stays held, shown in the
    // quest panel's stand-in, and the next save stops naming it, so this is
    // said once.
    const Util::String& item = record.name.IsEmpty() ? record.displayText : record.name;
    Core::Warning("InventoryManagerBase: the saved item '%s' names the picture '%s', which this game does not "
                  "have; a stand-in is shown for it\n",
                  item.AsCharPtr(), record.pictoGraphics.AsCharPtr());
    record.pictoGraphics = Util::String();
}

// Keeps the rule that Guids in the list are valid and unique, on which RemoveItem and the primary
// column of the saved table rely. AddItemFromEntity and ReadInventory append directly and make the
// same test themselves.
bool InventoryManagerBase::AppendRecord(const ItemRecord& record) {
    if (!record.guid.IsValid() || HasItem(record.guid)) {
        return false;
    }
    _items.Append(record);
    return true;
}
