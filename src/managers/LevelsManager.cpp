/*
 * Tracks which levels are known, enabled and visited, and watches the mouse for inactivity and
 * careless clicking. On load it reads the level table, exchanges the UI textures and sends the
 * start messages; the visit itself is counted later, in the first frame without a load screen, and
 * stored by the save pass. The frame update also drives the empty-click watch, the punishment that
 * blocks input, and three flags that callers collect through the Take methods. Messages about
 * highlighting, dragging and searching go to matching spots of the current level before the
 * manager's own listeners hear them. The dictionaries share the level name as key and are emptied
 * together.
 */
#include "managers/LevelsManager.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/InterfaceSeams.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(LevelsManager, "LSMA", Game::Manager);

namespace {
const char* const kLevelsManagerTable = "_Instance_Levels";

// The game time source's frame time; 0 while it is paused or absent.
float LevelsManagerFrameTime() {
    GameTimeSource* time = GameTimeSource::Instance();
    return time != nullptr ? static_cast<float>(time->GetFrameTime()) : 0.0f;
}

// Levels where empty clicks are never punished: no scene to click in.
bool LevelsManagerWatchesClicks(const Util::String& level) {
    // The "comix" test is a substring search, so "comix_2" and "old_comix" are both excluded,
    // while the other names have to match as a whole.
    if (level.IsEmpty() || level == "menu_final" || level == "credits" || level == "intro" || level == "start_2" ||
        level.FindStringIndex("comix", 0) != -1) {
        return false;
    }
    // Without a cursor manager the scene counts as one with a mouse, and clicks are watched.
    return !(CursorManager::HasInstance() && CursorManager::Instance()->IsSceneWithoutMouse());
}

// Blocks or frees the scene's and the UI's input together.
void LevelsManagerSetInput(bool enabled) {
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetInputEnabled(enabled);
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->SetInputEnabled(enabled);
    }
}

// Goes straight to the interface manager and not through this manager's own HandleMessage, so
// listeners attached here do not hear it.
void LevelsManagerSendPunish(bool on) {
    if (!InterfaceManagerBase::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetPunish> punish = W2DGameFeature::SetPunish::Create();
    punish->on = on;
    InterfaceManagerBase::Instance()->HandleMessage(punish.Cast<Messaging::Message>());
}

// The level's ";"-separated texture names, each as the UI renderer names it.
Util::Array<Util::String> LevelsManagerTextureNames(const Util::String& level, const Util::String& list) {
    Util::Array<Util::String> names;
    Util::String copy = list;
    // For the level "attic" the list "wall;door" gives "levels/attic/wall" and
    // "levels/attic/door".
    for (const Util::String& name : copy.Tokenize(";", ' ')) {
        names.Append(Util::String("levels/") + level + "/" + name);
    }
    return names;
}

// ReadLevels runs at each load while the texture and info entries stay in memory, so meeting a key
// that is already there is the normal case and replaces its value.
template <typename VALUE>
void LevelsManagerSet(Util::Dictionary<Util::String, VALUE>& dictionary, const Util::String& key, const VALUE& value) {
    if (dictionary.Contains(key)) {
        dictionary[key] = value;
    } else {
        dictionary.Add(key, value);
    }
}
} // namespace

// One shared set of callbacks, made at the first call and kept until the program ends. UpdateFlags
// tests each callback before calling it, so one that was not set reads as "no".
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
        // Activation can happen again after a deactivation; the test keeps an id that is already
        // accepted from being registered twice.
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
    _levelInfos.Clear();
    _enabled.Clear();
}

// Spots receive the message first, then the base class passes it to the attached listeners. The
// level start messages sent by SendLevelStarted match no branch and go directly to the base class.
void LevelsManager::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::FindItemsHotspot::MessageId) ||
        message->CheckId(W2DGameFeature::StartDragInInterface::MessageId) ||
        message->CheckId(W2DGameFeature::StopDragInInterface::MessageId)) {
        ForwardToHotSpots(message);
    } else if (message->CheckId(W2DGameFeature::HighLight::MessageId)) {
        HighLightSwitchSpots(message);
    } else if (message->CheckId(W2DGameFeature::HighLightMinigameSwitchSpots::MessageId)) {
        HighLightMinigameSwitchSpots(message);
    } else if (message->CheckId(W2DGameFeature::FindZoomContainer::MessageId)) {
        ForwardToZoomSpots(message);
    }
    Game::Manager::HandleMessage(message);
}

void LevelsManager::OnFrame() {
    Game::Manager::OnFrame();
    CountVisit();
    // A paused game gives a frame time of 0, so neither the click window nor the punishment
    // advances during a pause.
    const float frameTime = LevelsManagerFrameTime();
    WatchEmptyClicks(frameTime);
    // Tested after WatchEmptyClicks, so the punishment starts in the same frame as the click that
    // caused it.
    if (_punishing) {
        UpdatePunishment(frameTime);
    }
    UpdateFlags();
}

// The table has to be read first: the texture lists and the visit count used by the next steps
// come from it. The start messages are sent before the visit is counted, so a count of 0 still
// means a first visit when SendLevelStarted looks at it.
void LevelsManager::OnLoad() {
    ReadLevels();
    LoadLevelTextures();
    UnloadPreviousLevelTextures();
    SendLevelStarted();
    // Lets CountVisit count once more, for the level just loaded.
    _visitCounted = false;
    Game::Manager::OnLoad();
}

void LevelsManager::OnSave() {
    WriteLevels();
    Game::Manager::OnSave();
}

void LevelsManager::ReadLevels() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    // A world without the table is the reader's fatal error naming it.
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kLevelsManagerTable);
    if (!reader->Open()) {
        return;
    }
    // Cleared only after the table was opened, so a failed read keeps the old counts. From here
    // the table is the source, which means that visits have to be saved before the next load to be
    // remembered.
    _enterCounts.Clear();
    const bool hasName = reader->HasAttr(Attr::Name);
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        // The world database is the player's to edit: a missing column reads
        // as empty, and the key stands in for a missing name.
        Util::String name;
        if (hasName) {
            name = reader->GetString(Attr::Name);
        } else if (reader->HasAttr(Attr::Id)) {
            name = reader->GetString(Attr::Id);
        }
        // When two rows have the same name, the count of the later row stays.
        LevelsManagerSet(_enterCounts, name, reader->HasAttr(Attr::EnterCount) ? reader->GetInt(Attr::EnterCount) : 0);
        // Creates the entry that the lookup by key further down needs, and leaves an existing true
        // value untouched.
        if (!_enabled.Contains(name)) {
            _enabled.Add(name, false);
        }
        if (reader->HasAttr(Attr::Textures)) {
            LevelsManagerSet(_textures, name, reader->GetString(Attr::Textures));
        }
        if (reader->HasAttr(Attr::LevelInfo)) {
            LevelsManagerSet(_levelInfos, name, reader->GetString(Attr::LevelInfo));
        }
        // Once read as enabled, a level stays enabled while the manager is active.
        if (reader->HasAttr(Attr::W2DEnabled) && !_enabled[name]) {
            _enabled[name] = reader->GetBool(Attr::W2DEnabled);
        }
    }
    reader->Close();
}

void LevelsManager::LoadLevelTextures() {
    if (!UIRenderer::HasInstance()) {
        return;
    }
    for (const Util::String& name : LevelTextureNames(BaseGameFeatureUnit::GetCurrentLevel())) {
        UIRenderer::Instance()->LoadTexture(name, true);
    }
}

void LevelsManager::UnloadPreviousLevelTextures() {
    if (!UIRenderer::HasInstance()) {
        return;
    }
    // The names come from `_textures`, which ReadLevels does not clear, so the previous level's
    // list is still known here. At a first start with no previous level the list is empty.
    for (const Util::String& name : LevelTextureNames(BaseGameFeatureUnit::GetPreviousLevel())) {
        UIRenderer::Instance()->ReleaseTexture(name);
    }
}

Util::Array<Util::String> LevelsManager::LevelTextureNames(const Util::String& level) const {
    // A level without a row has no textures: its "no textures" is no name.
    const int index = _textures.FindIndex(level);
    if (level.IsEmpty() || index == -1) {
        return Util::Array<Util::String>();
    }
    return LevelsManagerTextureNames(level, _textures.ValueAtIndex(index));
}

void LevelsManager::WriteLevels() {
    const Ptr<Db::Database> database = GetGameDatabase();
    // With no counts in memory, as after a reset, the stored table is left alone.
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
        // The level name is written as the primary key as well, which is why ReadLevels can fall
        // back on Id when there is no Name column.
        writer->SetString(Attr::Id, name);
        writer->SetString(Attr::Name, name);
        writer->SetInt(Attr::EnterCount, _enterCounts.ValueAtIndex(i));
        // A level that CountVisit added without a table row has no entry in `_enabled`; the
        // Contains test makes it be written as not enabled.
        writer->SetBool(Attr::W2DEnabled, _enabled.Contains(name) && _enabled[name]);
        writer->EndRow();
    }
    writer->Close();
}

void LevelsManager::SendLevelStarted() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    const int32_t count = GetEnterCount(level);
    // A negative count in the table suppresses both messages. A stored -1 stays silent for this
    // load, and CountVisit then raises it to 0.
    if (count < 0) {
        return;
    }
    // On a first visit both messages go out, LevelStartedAtOnce before LevelStarted; with a count
    // of 1 or more just LevelStarted is sent.
    if (count == 0) {
        Ptr<W2DGameFeature::LevelStartedAtOnce> atOnce = W2DGameFeature::LevelStartedAtOnce::Create();
        atOnce->level = level;
        HandleMessage(atOnce.Cast<Messaging::Message>());
    }
    Ptr<W2DGameFeature::LevelStarted> started = W2DGameFeature::LevelStarted::Create();
    started->level = level;
    HandleMessage(started.Cast<Messaging::Message>());
}

// Called from each frame but acts once per load. It waits until the load screen is gone; when the
// seam is not set, the first frame counts.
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
    // Set for an empty level name too, so the check is not repeated until the next load.
    _visitCounted = true;
}

// Each of the three flags stays raised until its Take method collects it, even if the player
// becomes active again in the meantime.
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
        // The exact comparison means that movement by a single pixel restarts the idle count.
        if (position.x() != _lastMousePosition.x() || position.y() != _lastMousePosition.y()) {
            _lastMousePosition = position;
            _idleTime = 0.0f;
        } else if (!_idleFlag && !paused && !(probes.messageShown && probes.messageShown())) {
            _idleTime += frameTime;
            // For example, 4.9 seconds plus a frame of 0.2 gives 5.1, which raises the flag and
            // starts the count anew.
            if (_idleTime >= kIdleSeconds) {
                _idleFlag = true;
                _idleTime = 0.0f;
            }
        }
    }

    // Empty click: the last press stayed a miss for more than seven seconds.
    if (probes.lastPressMissed && probes.lastPressMissed()) {
        _emptyClickTime += frameTime;
        // The count restarts when the flag is raised, so a press that remains a miss can raise it
        // again after another full wait.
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
    // Stands between the adding and the test, so a release in the very frame that would reach the
    // limit still prevents the flag.
    if (mouse != nullptr && mouse->ButtonWentUp(0)) {
        _noClickTime = 0.0f;
    }
    if (_noClickTime >= kNoClickSeconds) {
        _noClickFlag = true;
    }
}

// Collects empty clicks within a time window and starts the punishment when there are too many. On
// levels that are not watched it returns before the window advances, so window and count are kept
// as they are.
void LevelsManager::WatchEmptyClicks(float frameTime) {
    if (!LevelsManagerWatchesClicks(BaseGameFeatureUnit::GetCurrentLevel())) {
        return;
    }
    _clickWindow += frameTime;
    Input::Mouse* mouse = nullptr;
    if (Input::InputServer::Instance() != nullptr) {
        mouse = Input::InputServer::Instance()->GetDefaultMouse().Get();
    }
    if (mouse == nullptr || !mouse->ButtonWentUp(0)) {
        return;
    }
    const bool empty = W2DInputManager::HasInstance() && W2DInputManager::Instance()->lastPressEmpty;
    // The window is checked at a release and not when it runs out. The first click after a long
    // quiet time therefore clears the old count and is then itself the first of the new one, if it
    // is empty.
    if (_clickWindow > kClickWindowSeconds) {
        _clickWindow = 0.0f;
        _emptyClicks = 0.0f;
    }
    // A click that hits something adds nothing, but it does not clear the earlier misses either.
    if (empty) {
        _emptyClicks += 1.0f;
    }
    // Reaching kMaxEmptyClicks is still allowed; the next empty click within the window starts the
    // punishment. Both counters restart so that it begins once.
    if (_emptyClicks > kMaxEmptyClicks) {
        _punishing = true;
        _emptyClicks = 0.0f;
        _clickWindow = 0.0f;
    }
}

void LevelsManager::UpdatePunishment(float frameTime) {
    // Repeated in each frame of the punishment, so input that other code switches on meanwhile is
    // blocked again.
    LevelsManagerSetInput(false);
    // Input is blocked per frame, but the message that starts the punishment is sent once, guarded
    // by this flag.
    if (!_punishMessageSent) {
        _punishMessageSent = true;
        LevelsManagerSendPunish(true);
    }
    _punishTime += frameTime;
    // The message that ends it goes out before input is freed, and the state is reset in between,
    // so a later punishment starts from zero and sends its message again.
    if (_punishTime > kPunishSeconds) {
        LevelsManagerSendPunish(false);
        _punishMessageSent = false;
        _punishTime = 0.0f;
        _punishing = false;
        LevelsManagerSetInput(true);
    }
}

// Gathers the active entities of one category in the current level, without duplicates. The result
// is a separate array, so the callers' loops do not walk the entity manager's own data while spots
// handle messages; without an entity manager it is empty.
Util::Array<Ptr<Game::Entity>> LevelsManager::CollectSpots(const char* category) {
    Util::Array<Ptr<Game::Entity>> spots;
    if (!EntityManager::HasInstance()) {
        return spots;
    }
    const Util::Array<Ptr<Game::Entity>> entities = EntityManager::Instance()->FindEntitiesByAttr(
        Attr::Attribute(Attr::Level, BaseGameFeatureUnit::GetCurrentLevel()), false);
    for (const Ptr<Game::Entity>& entity : entities) {
        if (entity->GetCategory() == category && entity->IsActive() && spots.FindIndex(entity) == -1) {
            spots.Append(entity);
        }
    }
    return spots;
}

void LevelsManager::ForwardToHotSpots(const Ptr<Messaging::Message>& message) {
    for (const Ptr<Game::Entity>& spot : CollectSpots("HotSpot")) {
        spot->GetDispatcher()->HandleMessage(message);
    }
}

void LevelsManager::ForwardToZoomSpots(const Ptr<Messaging::Message>& message) {
    for (const Ptr<Game::Entity>& spot : CollectSpots("ZoomSpot")) {
        spot->GetDispatcher()->HandleMessage(message);
    }
}

void LevelsManager::HighLightSwitchSpots(const Ptr<Messaging::Message>& message) {
    for (const Ptr<Game::Entity>& spot : CollectSpots("SwitchSpot")) {
        // A spot without the attribute counts as disabled and gets no highlight.
        if (spot->HasAttr(Attr::W2DEnabled) && spot->GetBool(Attr::W2DEnabled)) {
            spot->GetDispatcher()->HandleMessage(message);
        }
    }
}

// Highlights the enabled switch spots that lead to one of the screens named in the message. The
// list of screens is copied out first, and spots without a target screen are skipped.
void LevelsManager::HighLightMinigameSwitchSpots(const Ptr<Messaging::Message>& message) {
    const W2DGameFeature::StringArray screens =
        message.Cast<W2DGameFeature::HighLightMinigameSwitchSpots>()->screens;
    for (const Ptr<Game::Entity>& spot : CollectSpots("SwitchSpot")) {
        if (!spot->HasAttr(Attr::W2DEnabled) || !spot->GetBool(Attr::W2DEnabled) ||
            !spot->HasAttr(Attr::W2DTargetScreen)) {
            continue;
        }
        for (const Util::String& screen : screens) {
            if (spot->GetString(Attr::W2DTargetScreen) == screen) {
                // Marked as handled only when a spot matches, so the sender can tell whether there
                // was something to highlight. The spot gets a new HighLight message, not the one
                // received.
                message->SetHandled(true);
                spot->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::HighLight::Create()));
            }
        }
    }
}

// "no textures" stands for a level without an entry and must not be used as a texture name;
// LevelTextureNames therefore looks in the dictionary itself.
Util::String LevelsManager::GetLevelTexture(Util::String level) const {
    const int index = _textures.FindIndex(level);
    return index == -1 ? Util::String("no textures") : _textures.ValueAtIndex(index);
}

Util::String LevelsManager::GetLevelInfo(Util::String level) const {
    const int index = _levelInfos.FindIndex(level);
    return index == -1 ? Util::String() : _levelInfos.ValueAtIndex(index);
}

bool LevelsManager::IsLevelEnabled(const Util::String& level) const {
    const int index = _enabled.FindIndex(level);
    return index != -1 && _enabled.ValueAtIndex(index);
}

// An unknown level gives 0, the same as a known one that was not visited yet, so SendLevelStarted
// treats both as a first visit.
int32_t LevelsManager::GetEnterCount(const Util::String& level) const {
    const int index = _enterCounts.FindIndex(level);
    return index == -1 ? 0 : _enterCounts.ValueAtIndex(index);
}

// Reading clears the flag, so one idle period is reported to a single caller. The timer was
// already reset when the flag was raised.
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
        // Unlike the other two timers, this one keeps its value when the flag is raised. Without
        // the reset UpdateFlags would find it still at the limit and raise the flag again in the
        // next frame.
        _noClickTime = 0.0f;
    }
    _noClickFlag = false;
    return flag;
}
