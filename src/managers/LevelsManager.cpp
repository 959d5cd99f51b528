#include "managers/LevelsManager.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/InterfaceSeams.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(LevelsManager, "LSMA", Game::Manager);

namespace {
const char* const kLevelsManagerTable = "_Instance_Levels";
}

LevelsManager::Probes& LevelsManager::GetProbes() {
    static Probes probes;
    return probes;
}

LevelsManager::LevelsManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

LevelsManager::~LevelsManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void LevelsManager::OnActivate() {
    Game::Manager::OnActivate();
    for (const Messaging::Id* id : {&W2DGameFeature::LevelStarted::MessageId,
                                    &W2DGameFeature::LevelStartedAtOnce::MessageId,
                                    &W2DGameFeature::HighLightMinigameSwitchSpots::MessageId,
                                    &W2DGameFeature::FindZoomContainer::MessageId,
                                    &W2DGameFeature::StartDragInInterface::MessageId,
                                    &W2DGameFeature::StopDragInInterface::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
}

void LevelsManager::OnDeactivate() {
    ClearLevels();
    Game::Manager::OnDeactivate();
}

void LevelsManager::OnReset() {
    ClearLevels();
}

void LevelsManager::ClearLevels() {
    _enterCounts.Clear();
    _textures.Clear();
    _enabled.Clear();
}

void LevelsManager::OnFrame() {
    Game::Manager::OnFrame();
    CountVisit();
    UpdateFlags();
}

void LevelsManager::OnLoad() {
    ReadLevels();
    SendLevelStarted();
    _visitCounted = false;
    Game::Manager::OnLoad();
}

void LevelsManager::OnSave() {
    WriteLevels();
    Game::Manager::OnSave();
}

void LevelsManager::ReadLevels() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid() || !database->HasTable(kLevelsManagerTable)) {
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kLevelsManagerTable);
    if (!reader->Open()) {
        return;
    }
    _enterCounts.Clear();
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        const Util::String name = reader->GetString(Attr::Name);
        if (_enterCounts.Contains(name)) {
            _enterCounts[name] = reader->GetInt(Attr::EnterCount);
        } else {
            _enterCounts.Add(name, reader->GetInt(Attr::EnterCount));
        }
        if (!_enabled.Contains(name)) {
            _enabled.Add(name, false);
        }
        if (reader->HasAttr(Attr::Textures)) {
            if (_textures.Contains(name)) {
                _textures[name] = reader->GetString(Attr::Textures);
            } else {
                _textures.Add(name, reader->GetString(Attr::Textures));
            }
        }
        // Once read as enabled, a level stays enabled while the manager is active.
        if (reader->HasAttr(Attr::W2DEnabled) && !_enabled[name]) {
            _enabled[name] = reader->GetBool(Attr::W2DEnabled);
        }
    }
    reader->Close();
}

void LevelsManager::WriteLevels() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid() || _enterCounts.IsEmpty()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kLevelsManagerTable);
    writer->AddColumn(Db::Column(Attr::Id, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
    writer->AddColumn(Db::Column(Attr::EnterCount, Db::Column::Default));
    writer->AddColumn(Db::Column(Attr::W2DEnabled, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    for (int i = 0; i < _enterCounts.Size(); i++) {
        const Util::String& name = _enterCounts.KeyAtIndex(i);
        writer->BeginRow();
        writer->SetString(Attr::Id, name);
        writer->SetString(Attr::Name, name);
        writer->SetInt(Attr::EnterCount, _enterCounts.ValueAtIndex(i));
        writer->SetBool(Attr::W2DEnabled, _enabled.Contains(name) && _enabled[name]);
        writer->EndRow();
    }
    writer->Close();
}

void LevelsManager::SendLevelStarted() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    const int32_t count = GetEnterCount(level);
    if (count < 0) {
        return;
    }
    if (count == 0) {
        Ptr<W2DGameFeature::LevelStartedAtOnce> atOnce = W2DGameFeature::LevelStartedAtOnce::Create();
        atOnce->level = level;
        HandleMessage(atOnce.Cast<Messaging::Message>());
    }
    Ptr<W2DGameFeature::LevelStarted> started = W2DGameFeature::LevelStarted::Create();
    started->level = level;
    HandleMessage(started.Cast<Messaging::Message>());
}

void LevelsManager::CountVisit() {
    if (_visitCounted) {
        return;
    }
    const Game::InterfaceSeams& seams = Game::Interface();
    if (seams.isLoadScreenActive && seams.isLoadScreenActive()) {
        return;
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    if (_enterCounts.Contains(level)) {
        _enterCounts[level]++;
    } else if (!level.IsEmpty()) {
        _enterCounts.Add(level, 1);
    }
    _visitCounted = true;
}

void LevelsManager::UpdateFlags() {
    GameTimeSource* time = GameTimeSource::Instance();
    const float frameTime = time != nullptr ? static_cast<float>(time->GetFrameTime()) : 0.0f;
    const bool paused = time == nullptr || time->IsPaused();
    Input::Mouse* mouse = nullptr;
    if (Input::InputServer::Instance() != nullptr) {
        mouse = Input::InputServer::Instance()->GetDefaultMouse().Get();
    }
    const Probes& probes = GetProbes();

    // Idle: the mouse stood still while five seconds of running game time passed.
    if (mouse != nullptr) {
        const Math::float2 position = mouse->GetPixelPosition();
        if (position.x() != _lastMousePosition.x() || position.y() != _lastMousePosition.y()) {
            _lastMousePosition = position;
            _idleTime = 0.0f;
        } else if (!_idleFlag && !paused && !(probes.messageShown && probes.messageShown())) {
            _idleTime += frameTime;
            if (_idleTime >= kIdleSeconds) {
                _idleFlag = true;
                _idleTime = 0.0f;
            }
        }
    }

    // Empty click: the last press stayed a miss for more than seven seconds.
    if (probes.lastPressMissed && probes.lastPressMissed()) {
        _emptyClickTime += frameTime;
        if (_emptyClickTime > kEmptyClickSeconds) {
            _emptyClickFlag = true;
            _emptyClickTime = 0.0f;
        }
    } else {
        _emptyClickTime = 0.0f;
    }

    // No click: ten seconds without a release of the left button.
    if (!_noClickFlag) {
        _noClickTime += frameTime;
    }
    if (mouse != nullptr && mouse->ButtonWentUp(0)) {
        _noClickTime = 0.0f;
    }
    if (_noClickTime >= kNoClickSeconds) {
        _noClickFlag = true;
    }
}

Util::String LevelsManager::GetLevelTexture(Util::String level) const {
    const int index = _textures.FindIndex(level);
    return index == -1 ? Util::String("no textures") : _textures.ValueAtIndex(index);
}

int32_t LevelsManager::GetEnterCount(const Util::String& level) const {
    const int index = _enterCounts.FindIndex(level);
    return index == -1 ? 0 : _enterCounts.ValueAtIndex(index);
}

bool LevelsManager::TakeIdleFlag() {
    const bool flag = _idleFlag;
    _idleFlag = false;
    return flag;
}

bool LevelsManager::TakeEmptyClickFlag() {
    const bool flag = _emptyClickFlag;
    _emptyClickFlag = false;
    return flag;
}

bool LevelsManager::TakeNoClickFlag() {
    const bool flag = _noClickFlag;
    if (flag) {
        _noClickTime = 0.0f;
    }
    _noClickFlag = false;
    return flag;
}
