/*
 * Carries a mini-game from its database row to its end. SetupFromRow fills the fields, Start marks
 * the game running, and a skip reaches Finish through HandleMessage and Complete; Finish tells the
 * manager and raises the flag for a save, which goes through WriteRow. A second group works on the
 * level list that ParseLevels fills: the Hide methods turn items off and remember them in
 * _hiddenItems with their enabled flag, and the Restore methods read that dictionary back. Items
 * of the current level are reached as live entities by message, those of other levels as table
 * rows.
 */
#include "minigames/MiniGame.h"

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
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "views/InterfaceManager.h"

CORVANE_IMPLEMENT_CLASS(MiniGame, "WMGM", Core::RefCounted);

namespace {
// In the order the type names are compared; the index is not the code.
struct TypeName {
    // Must be written in small letters: EqualsLowerName folds only the text it is given, so a
    // capital here would never match.
    const char* name;
    int32_t code;
};
constexpr TypeName kTypeNames[] = {
    {"hiddenbyname", MiniGame::HiddenByName}, {"hiddenbytype", MiniGame::HiddenByType},
    {"default", MiniGame::Default},           {"pieces", MiniGame::Pieces},
    {"notstandart", MiniGame::NotStandart},   {"invisibleitems", MiniGame::InvisibleItems},
    {"notset", MiniGame::NotSet},             {"dressroom", MiniGame::DressRoom},
    {"differences", MiniGame::Differences},   {"coveritems", MiniGame::CoverItems},
    {"script", MiniGame::ScriptGame},         {"lock", MiniGame::Lock},
    {"mahjong", MiniGame::Mahjong},
};
// Indexed by the State value, so the order must follow the enum: 0, 1, 2. The same words are
// written to GameStatus and read back from it, so a changed word makes rows saved earlier load as
// "notstarted".
constexpr const char* kStateNames[] = {"notstarted", "running", "completed"};
constexpr const char* kListSeparator = ";";
constexpr char kListFence = ' ';

// Whether the text, its ASCII capitals read as small letters, is the
// lower-case name; compared in place, as every row of the table asks.
bool EqualsLowerName(const Util::String& text, const char* name) {
    const char* c = text.AsCharPtr();
    for (; *name != '\0'; c++, name++) {
        // Folds ASCII only: 'L' (76) becomes 76 - 65 + 97 = 108, 'l'. A text shorter than the name
        // differs at its terminating zero, so the loop ends before reading past it.
        const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
        if (lower != *name) {
            return false;
        }
    }
    // The name has run out here; the text must end too, or "locks" would pass for "lock".
    return *c == '\0';
}

// Keeps empty text away from the Guid parser, so a row without a title or help text gets a default
// Guid.
Util::Guid GuidOrNil(const Util::String& text) {
    return text.IsEmpty() ? Util::Guid() : Util::Guid::FromStringStatic(text);
}
} // namespace

MiniGame::MiniGame() = default;

MiniGame::~MiniGame() = default;

int32_t MiniGame::TypeFromString(const Util::String& text) {
    for (const TypeName& entry : kTypeNames) {
        if (EqualsLowerName(text, entry.name)) {
            return entry.code;
        }
    }
    // No return follows, so this relies on Core::Error not coming back.
    Core::Error("Unknown minigame type: %s", text.AsCharPtr());
}

int32_t MiniGame::StateFromString(const Util::String& text) {
    for (int32_t state = NotStarted; state <= Completed; state++) {
        // Unlike the type names, the state is compared exactly, letter case included: "Running" is
        // not found and counts as not started.
        if (text == kStateNames[state]) {
            return state;
        }
    }
    return NotStarted;
}

Util::String MiniGame::StateToString(int32_t state) {
    // SetState takes any number unchecked, so a bad one shows up here, at the latest when the row
    // is saved. The test has to come before the lookup, as -1 or 3 would index outside the three
    // names.
    if (state < NotStarted || state > Completed) {
        Core::Error("Script::MiniGame::StateToString():\n\nNot supported state!");
    }
    return Util::String(kStateNames[state]);
}

bool MiniGame::ConsumeRestartPending() {
    // Read before it is cleared, so one caller gets true and later ones get false until OnLeave
    // sets the flag again.
    const bool pending = _restartPending;
    _restartPending = false;
    return pending;
}

// Leaves _type alone, which stays "notset" until SetType is called, and keeps the level as raw
// text; splitting it into the list is left to ParseLevels.
void MiniGame::SetupFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _state = StateFromString(reader->GetString(Attr::GameStatus));
    _level = reader->GetString(Attr::GameLevel);
    _titleTextId = GuidOrNil(reader->GetString(Attr::NormalName));
    _helpTextId = GuidOrNil(reader->GetString(Attr::Text));
    _loaded = true;
}

// Passes no items state, so only the status is written; a game that hides items has to hand its
// text to WriteRow itself.
void MiniGame::Save() {
    WriteRow(nullptr);
}

void MiniGame::WriteRow(const Util::String* itemsState) const {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(MiniGame::kTableName);
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::GameStatus, Db::Column::Default));
    // The column is declared under the same condition as its value is set further down; the two
    // tests must stay in step. Columns are declared before Open, values between BeginRow and
    // EndRow.
    if (itemsState != nullptr) {
        writer->AddColumn(Db::Column(Attr::ItemsState, Db::Column::Default));
    }
    if (!writer->Open()) {
        return;
    }
    writer->BeginRow();
    writer->SetGuid(Attr::Guid, _guid);
    writer->SetString(Attr::GameStatus, StateToString(_state));
    if (itemsState != nullptr) {
        writer->SetString(Attr::ItemsState, *itemsState);
    }
    writer->EndRow();
    writer->Close();
}

void MiniGame::Start() {
    _state = Running;
    _active = true;
    // Other types are running at this point but send no skip message and leave the restart flag
    // set for whoever consumes it later.
    if (_type != NotStandart) {
        return;
    }
    Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
    skip->visible = true;
    // True on the first start after construction or OnLeave, false on a repeated start in between.
    // The flag is used up even when there is no interface manager to receive the message.
    skip->reset = ConsumeRestartPending();
    if (InterfaceManager::HasInstance()) {
        InterfaceManager::Instance()->HandleMessage(skip.Cast<Messaging::Message>());
    }
}

void MiniGame::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The state test makes a second skip harmless: the first one has already moved the game to
    // "completed", so the win is not announced again from here.
    if (message->CheckId(W2DGameFeature::SkipClicked::MessageId) && _state == Running) {
        Complete();
    }
}

void MiniGame::Complete() {
    // Set before the virtual call, so an override of Finish already finds the game completed.
    _state = Completed;
    Finish();
}

void MiniGame::Finish() {
    // Repeated from Complete because Finish is public and may be called directly.
    _state = Completed;
    // Goes out before the two flags change, so during the manager's HandleMessage call the game
    // still reports itself active and not yet due for saving.
    AnnounceFinished();
    _active = false;
    _saveAfterFinish = true;
}

void MiniGame::AnnounceFinished() const {
    Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
    finished->name = _name;
    finished->type = _type;
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->HandleMessage(finished.Cast<Messaging::Message>());
    }
}

Ptr<Game::Entity> MiniGame::FindLevelItem(const Util::Guid& item, const Util::String& level) {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return Ptr<Game::Entity>();
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName("_Instance_HOItem");
    reader->AddFilterAttr(Attr::Attribute(Attr::Guid, item));
    reader->AddFilterAttr(Attr::Attribute(Attr::Level, level));
    if (!reader->Open()) {
        return Ptr<Game::Entity>();
    }
    Ptr<Game::Entity> entity;
    // No match and several matches are treated alike and leave the entity null; the reader is
    // closed in either case.
    if (reader->GetNumRows() == 1) {
        reader->SetToRow(0);
        entity = W2DGameFeature::PropertyCalls::FindEntity(reader->GetGuid(Attr::Guid));
    }
    reader->Close();
    return entity;
}

Math::float2 MiniGame::MousePosition() {
    Input::InputServer* input = Input::InputServer::Instance();
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        // Lies outside the screen on both axes, so a caller testing it against an area on the
        // screen gets no hit.
        return Math::float2(-1.0f, -1.0f);
    }
    return input->GetDefaultMouse()->GetPixelPosition();
}

bool MiniGame::HintAt(const Ptr<Game::Entity>& entity) {
    if (!entity.IsValid() || !entity->HasAttr(Attr::Transform)) {
        return false;
    }
    // Row 3 of the transform holds the position. The comparison is exact, so an item even slightly
    // off the origin counts as placed.
    if (entity->GetMatrix44(Attr::Transform).row(3) == Math::float4(0.0f, 0.0f, 0.0f, 1.0f)) {
        return false;
    }
    entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::Hint::Create()));
    return true;
}

Util::Array<Util::Guid> MiniGame::GuidsFromString(const Util::String& text) {
    Util::Array<Util::Guid> guids;
    if (text.IsEmpty()) {
        return guids;
    }
    for (const Util::String& token : text.Tokenize(kListSeparator, kListFence)) {
        guids.Append(Util::Guid::FromStringStatic(token));
    }
    return guids;
}

// Adds to the list without emptying it; a second call on the same text would list each level
// twice.
void MiniGame::ParseLevels() {
    for (const Util::String& level : _level.Tokenize(kListSeparator, kListFence)) {
        _levels.Append(level);
    }
}

void MiniGame::ParseItemsState(const Util::String& text) {
    const Util::Array<Util::String> tokens = text.Tokenize(kListSeparator, kListFence);
    // An odd count leaves a Guid without its flag: it is dropped. Text that is
    // no Guid names no item; restoring it would write a row keyed by the nil Guid.
    for (int i = 0; i + 1 < tokens.Size(); i += 2) {
        const Util::Guid guid = Util::Guid::FromStringStatic(tokens[i]);
        // The first pair of a Guid wins, also over an item hidden earlier. Only the text "1" means
        // enabled. With items a and b, "a;1;b;0;c" gives a as true and b as false, while c at
        // index 4 fails the loop test.
        if (guid.IsValid() && !_hiddenItems.Contains(guid)) {
            _hiddenItems.Add(guid, tokens[i + 1] == "1");
        }
    }
}

Util::String MiniGame::ItemsStateToString() const {
    Util::String text;
    for (int i = 0; i < _hiddenItems.Size(); i++) {
        if (i > 0) {
            text.Append(kListSeparator);
        }
        text.Append(_hiddenItems.KeyAtIndex(i).AsString());
        // Spells out the separator that ParseItemsState splits at, so a change to kListSeparator
        // must be made here as well. Two items give "a;1;b;0" with no separator at the end.
        text.Append(_hiddenItems.ValueAtIndex(i) ? ";1" : ";0");
    }
    return text;
}

// Works from the list of ParseLevels, not from _level, and does nothing while that list is empty.
void MiniGame::HideLevelItems(const Util::String& category) {
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Util::String& level : _levels) {
        if (level == current) {
            HideLiveItems(category);
        } else {
            HideStoredItems(level, category);
        }
    }
}

void MiniGame::RestoreLevelItems(const Util::String& category) {
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Util::String& level : _levels) {
        if (level == current) {
            RestoreLiveItems(category);
        } else {
            RestoreStoredItems(category);
        }
    }
}

void MiniGame::HideLiveItems(const Util::String& category) {
    if (!EntityManager::HasInstance()) {
        return;
    }
    for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntitiesByCategory(category)) {
        if (!entity.IsValid()) {
            continue;
        }
        const Util::Guid& guid = entity->GetGuid(Attr::Guid);
        // Both flags are read before any message goes out, since the messages below change them.
        // An entity without the attribute counts as false.
        const bool enabled = entity->HasAttr(Attr::W2DEnabled) && entity->GetBool(Attr::W2DEnabled);
        const bool visible = entity->HasAttr(Attr::W2DVisible) && entity->GetBool(Attr::W2DVisible);
        if (visible || enabled) {
            // A remembered item keeps its first flag: by now it may have been disabled, and
            // storing that would lose the state to be restored.
            if (_hiddenItems.Contains(guid)) {
                continue;
            }
            _hiddenItems.Add(guid, enabled);
            Ptr<Actions::SetHidden> hide = Actions::SetHidden::Create();
            hide->SetEntityGuid(guid);
            entity->GetDispatcher()->HandleMessage(hide.Cast<Messaging::Message>());
            W2DGameFeature::PropertyCalls::SendSetEnable(entity, guid, false);
        } else if (entity->HasAttr(Attr::Link) && entity->GetGuid(Attr::Link).IsValid()) {
            // Already invisible and disabled, so there is nothing to hide; it is noted because
            // RestoreLiveItems decides from its link whether it is to appear.
            _linkedItems.Append(guid);
        }
    }
}

void MiniGame::HideStoredItems(const Util::String& level, const Util::String& category) {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    const Util::String table = "_Instance_" + category;
    // Collects the rows first, so that the reader is closed before a writer opens on the same
    // table.
    Util::Dictionary<Util::Guid, bool> shown;
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(table);
    reader->AddFilterAttr(Attr::Attribute(Attr::Level, level));
    if (!reader->Open()) {
        return;
    }
    const bool hasEnabled = reader->HasAttr(Attr::W2DEnabled);
    if (reader->HasAttr(Attr::W2DVisible)) {
        shown.BeginBulkAdd();
        for (int row = 0; row < reader->GetNumRows(); row++) {
            reader->SetToRow(row);
            // Only visibility decides here, whereas a live entity is also taken when it is merely
            // enabled.
            if (reader->GetBool(Attr::W2DVisible)) {
                shown.Add(reader->GetGuid(Attr::Guid), hasEnabled && reader->GetBool(Attr::W2DEnabled));
            }
        }
        shown.EndBulkAdd();
    }
    reader->Close();

    const Ptr<Db::Writer> writer = OpenVisibilityWriter(table);
    // Returns before anything enters _hiddenItems, so items whose rows could not be changed are
    // not remembered as hidden.
    if (!writer.IsValid()) {
        return;
    }
    for (int i = 0; i < shown.Size(); i++) {
        const Util::Guid& guid = shown.KeyAtIndex(i);
        if (_hiddenItems.Contains(guid)) {
            continue;
        }
        _hiddenItems.Add(guid, shown.ValueAtIndex(i));
        writer->BeginRow();
        writer->SetGuid(Attr::Guid, guid);
        writer->SetBool(Attr::W2DVisible, false);
        writer->SetBool(Attr::W2DEnabled, false);
        writer->EndRow();
    }
    writer->Close();
}

void MiniGame::RestoreLiveItems(const Util::String& category) {
    if (!EntityManager::HasInstance()) {
        return;
    }
    for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntitiesByCategory(category)) {
        if (!entity.IsValid()) {
            continue;
        }
        const Util::Guid& guid = entity->GetGuid(Attr::Guid);
        const int hidden = _hiddenItems.FindIndex(guid);
        if (hidden != -1) {
            Ptr<Actions::SetVisible> show = Actions::SetVisible::Create();
            show->SetEntityGuid(guid);
            entity->GetDispatcher()->HandleMessage(show.Cast<Messaging::Message>());
            // An item that was visible but disabled is shown without being enabled.
            if (_hiddenItems.ValueAtIndex(hidden)) {
                W2DGameFeature::PropertyCalls::SendSetEnable(entity, guid, true);
            }
        } else if (_linkedItems.FindIndex(guid) != -1) {
            const bool shown = IsLinkedItemShown(entity->GetGuid(Attr::Link));
            W2DGameFeature::PropertyCalls::SendVisibility(entity, _guid, shown);
            W2DGameFeature::PropertyCalls::SendSetEnable(entity, _guid, shown);
        }
    }
}

// On success the writer is open, and the caller fills the rows and closes it. Whoever passes false
// for withEnabled must not set W2DEnabled, as that column is then not declared.
Ptr<Db::Writer> MiniGame::OpenVisibilityWriter(const Util::String& table, bool withEnabled) {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return Ptr<Db::Writer>();
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(table);
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::W2DVisible, Db::Column::Default));
    if (withEnabled) {
        writer->AddColumn(Db::Column(Attr::W2DEnabled, Db::Column::Default));
    }
    return writer->Open() ? writer : Ptr<Db::Writer>();
}

void MiniGame::RestoreStoredItems(const Util::String& category) {
    const Ptr<Db::Writer> writer = OpenVisibilityWriter("_Instance_" + category);
    if (!writer.IsValid()) {
        return;
    }
    // Hot spots are written back as invisible and get only their enabled flag; every other
    // category becomes visible.
    const bool visible = category != "HotSpot";
    for (int i = 0; i < _hiddenItems.Size(); i++) {
        writer->BeginRow();
        writer->SetGuid(Attr::Guid, _hiddenItems.KeyAtIndex(i));
        writer->SetBool(Attr::W2DVisible, visible);
        writer->SetBool(Attr::W2DEnabled, _hiddenItems.ValueAtIndex(i));
        writer->EndRow();
    }
    writer->Close();
}

bool MiniGame::IsLinkedItemShown(const Util::Guid& link) {
    const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(link);
    // The validity test comes first so that IsAtStartPosition is asked only about an entity that
    // was found.
    return !entity.IsValid() || !W2DGameFeature::PropertyCalls::IsAtStartPosition(entity);
}
