#include "minigames/MiniGame.h"

#include "db/Column.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "game/GameAttributes.h"
#include "game/Manager.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"
#include "views/InterfaceManager.h"

CORVANE_IMPLEMENT_CLASS(MiniGame, "WMGM", Core::RefCounted);

namespace {
// In the order the type names are compared; the index is not the code.
struct TypeName {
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
constexpr const char* kStateNames[] = {"notstarted", "running", "completed"};

Util::Guid GuidOrNil(const Util::String& text) {
    return text.IsEmpty() ? Util::Guid() : Util::Guid::FromStringStatic(text);
}
} // namespace

MiniGame::MiniGame() = default;

MiniGame::~MiniGame() = default;

int32_t MiniGame::TypeFromString(const Util::String& text) {
    Util::String lower(text);
    lower.ToLower();
    for (const TypeName& entry : kTypeNames) {
        if (lower == entry.name) {
            return entry.code;
        }
    }
    Core::Error("Unknown minigame type: %s", text.AsCharPtr());
}

int32_t MiniGame::StateFromString(const Util::String& text) {
    for (int32_t state = NotStarted; state <= Completed; state++) {
        if (text == kStateNames[state]) {
            return state;
        }
    }
    return NotStarted;
}

Util::String MiniGame::StateToString(int32_t state) {
    if (state < NotStarted || state > Completed) {
        Core::Error("Script::MiniGame::StateToString():\n\nNot supported state!");
    }
    return Util::String(kStateNames[state]);
}

bool MiniGame::ConsumeRestartPending() {
    const bool pending = _restartPending;
    _restartPending = false;
    return pending;
}

void MiniGame::SetupFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _state = StateFromString(reader->GetString(Attr::GameStatus));
    _level = reader->GetString(Attr::GameLevel);
    _titleTextId = GuidOrNil(reader->GetString(Attr::NormalName));
    _helpTextId = GuidOrNil(reader->GetString(Attr::Text));
    _loaded = true;
}

void MiniGame::Save() {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(MiniGame::kTableName);
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::GameStatus, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    writer->BeginRow();
    writer->SetGuid(Attr::Guid, _guid);
    writer->SetString(Attr::GameStatus, StateToString(_state));
    writer->EndRow();
    writer->Close();
}

void MiniGame::Start() {
    _state = Running;
    _active = true;
    if (_type != NotStandart) {
        return;
    }
    Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
    skip->visible = true;
    skip->reset = ConsumeRestartPending();
    if (InterfaceManager::HasInstance()) {
        InterfaceManager::Instance()->HandleMessage(skip.Cast<Messaging::Message>());
    }
}

void MiniGame::Complete() {
    _state = Completed;
    Finish();
}

void MiniGame::Finish() {
    _state = Completed;
    Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
    finished->name = _name;
    finished->type = _type;
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->HandleMessage(finished.Cast<Messaging::Message>());
    }
    _active = false;
    _saveAfterFinish = true;
}
