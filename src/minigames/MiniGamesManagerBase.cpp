/*
 * Owns the mini-games, creates them from a database table on the first level load and drives them
 * by level, frame and message. Most work concerns the games that are running and belong to the
 * current level; input goes to such a game only when there is exactly one. Starting and finishing
 * send messages to listeners and the interface manager around the change of the game's state. The
 * list of games lasts until a reset, which makes the next level load read the table again.
 */
#include "minigames/MiniGamesManagerBase.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "foundation/core/Rtti.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManager.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManager.h"
#include "script/Condition.h"
#include "script/SetEnable.h"
#include "script/TriggersManager.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "views/InterfaceManager.h"
#include "views/MessageManager.h"
#include "w2d/W2DGraphicsMessages.h"

CORVANE_IMPLEMENT_CLASS(MiniGamesManagerBase, "MGMR", Game::Manager);

namespace {
// Ids are passed by pointer because an initializer list cannot hold references.
bool MessageIsOneOf(const Ptr<Messaging::Message>& message, std::initializer_list<const Messaging::Id*> ids) {
    for (const Messaging::Id* id : ids) {
        if (message->CheckId(*id)) {
            return true;
        }
    }
    return false;
}

// The games whose own skip button the play screen shows.
bool GameShowsSkipOnLoad(int32_t type) {
    return type == MiniGame::NotStandart || type == MiniGame::ScriptGame || type == MiniGame::InvisibleItems ||
           type == MiniGame::DressRoom;
}

// The same list as for showing, but without DressRoom: finishing such a game sends no message to
// hide the button.
bool GameHidesSkipOnFinish(int32_t type) {
    return type == MiniGame::NotStandart || type == MiniGame::ScriptGame || type == MiniGame::InvisibleItems;
}

Util::String GamesCurrentLevel() {
    return BaseGameFeatureUnit::GetCurrentLevel();
}

// The game class of each type code, looked up on first use: a table's rows
// share a handful of types.
class TypeClassCache {
public:
    // The cache arrays are indexed by the type code, so a code outside them is looked up afresh
    // each time instead of being stored.
    const Core::Rtti* ClassOf(int32_t type) {
        if (type < 0 || type >= kTypeCount) {
            return Lookup(type);
        }
        // A separate flag marks the entry as done, because null is a valid cached answer for a
        // class that is not built in.
        if (!_resolved[type]) {
            _classes[type] = Lookup(type);
            _resolved[type] = true;
        }
        return _classes[type];
    }

private:
    // Null when the type's class is not built in.
    static const Core::Rtti* Lookup(int32_t type) {
        // Types without a case below fall back to this class, including codes outside the cached
        // range.
        const char* typeClass = "HOMiniGame";
        switch (type) {
        case MiniGame::InvisibleItems:
            typeClass = "InvisibleItems";
            break;
        case MiniGame::Lock:
            typeClass = "Lock";
            break;
        case MiniGame::Mahjong:
            typeClass = "Mahjong";
            break;
        case MiniGame::Default:
            typeClass = "MiniGame";
            break;
        case MiniGame::ScriptGame:
            typeClass = "Script";
            break;
        default:
            break;
        }
        const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(Util::String(typeClass));
        // A class that exists under the name but is not derived from MiniGame counts as missing,
        // since CreateMiniGame casts what the class creates to MiniGame.
        return rtti != nullptr && rtti->IsDerivedFrom(MiniGame::RTTI) ? rtti : nullptr;
    }

    // Mahjong has to stay the highest code for the cache to cover all types; a higher one would
    // still resolve, only uncached.
    static constexpr int32_t kTypeCount = MiniGame::Mahjong + 1;
    const Core::Rtti* _classes[kTypeCount] = {};
    bool _resolved[kTypeCount] = {};
};
} // namespace

// Runs before the constructor of a derived manager, so this class's singleton is bound first and
// the derived one after it.
MiniGamesManagerBase::MiniGamesManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MiniGamesManagerBase::~MiniGamesManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void MiniGamesManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    using namespace W2DGameFeature;
    // The check before registering keeps a second activation from registering an id twice.
    for (const Messaging::Id* id :
         {&MiniGameFinished::MessageId, &ItemFound::MessageId, &W2DInputFeature::Clicked::MessageId,
          &StartAddingItemToInventoryMsg::MessageId, &Hint::MessageId, &HotSpotFeeded::MessageId,
          &UseItemInMinigame::MessageId, &MiniGameStarted::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    AttachToInventory();
}

void MiniGamesManagerBase::AttachToInventory() {
    // The inventory manager may come later in the unit's manager list: the
    // first level load attaches then.
    if (IsActive() && !_attachedToInventory && InventoryManager::HasInstance()) {
        // Hands this manager to the inventory as a message port. The flag prevents a second
        // attachment and tells OnDeactivate whether there is a port to remove.
        InventoryManager::Instance()->AttachPort(Ptr<Messaging::Port>(this));
        _attachedToInventory = true;
    }
}

void MiniGamesManagerBase::OnDeactivate() {
    if (_attachedToInventory && InventoryManager::HasInstance()) {
        InventoryManager::Instance()->RemovePort(Ptr<Messaging::Port>(this));
    }
    // Cleared even when the inventory manager is already gone, so that the next activation can
    // attach again.
    _attachedToInventory = false;
    // The games are stopped but stay in the list, unlike in OnReset.
    for (const Ptr<MiniGame>& game : _games) {
        game->Stop();
    }
    Game::Manager::OnDeactivate();
}

// Each game leaves its level before it stops, and only then is the list dropped. Clearing
// _gamesLoaded makes the next OnLoad build the games anew.
void MiniGamesManagerBase::OnReset() {
    for (const Ptr<MiniGame>& game : _games) {
        game->OnLeave();
        game->Stop();
    }
    _games.Clear();
    _gamesLoaded = false;
    // The triggers whose conditions listened are dropped with the state.
    _clickConditions.Clear();
}

// The class named after the row comes first, with its first letter raised: a row "mahjong" looks
// for "Mahjong". Without a usable one, the class of the type decides. Null means that the row
// gives no game.
Ptr<MiniGame> MiniGamesManagerBase::CreateMiniGame(const Util::String& rowName, int32_t type,
                                                  const Core::Rtti* typeClass) {
    Core::Factory* factory = Core::Factory::Instance();
    Util::String className(rowName);
    className.FirstCharToUpper();
    if (const Core::Rtti* rtti = factory->GetClassRtti(className)) {
        // The row's name must not make the factory build anything but a game
        // (a manager's name would replace a live singleton).
        if (rtti->IsDerivedFrom(MiniGame::RTTI)) {
            return Ptr<MiniGame>(static_cast<MiniGame*>(rtti->Create()));
        }
        Core::Warning("MiniGamesManager: row '%s' names class '%s', which is no mini-game; using its type\n",
                      rowName.AsCharPtr(), className.AsCharPtr());
    }
    // Pieces has no general class to fall back on: without a class of the row's own name, the row
    // is skipped.
    if (type == MiniGame::Pieces) {
        return Ptr<MiniGame>();
    }
    if (typeClass == nullptr) {
        // A type whose game class is still to come holds its state as a plain game.
        return MiniGame::Create();
    }
    return Ptr<MiniGame>(static_cast<MiniGame*>(typeClass->Create()));
}

void MiniGamesManagerBase::LoadMiniGames() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (database.IsValid()) {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(database);
        reader->SetTableName(MiniGame::kTableName);
        if (reader->Open()) {
            TypeClassCache typeClasses;
            for (int row = 0; row < reader->GetNumRows(); row++) {
                reader->SetToRow(row);
                const int32_t type = MiniGame::TypeFromString(reader->GetString(Attr::GameType));
                const Ptr<MiniGame> game = CreateMiniGame(reader->GetString(Attr::Name), type, typeClasses.ClassOf(type));
                if (!game.IsValid()) {
                    continue;
                }
                // Set from the row's type code, since a class chosen by the row's name does not
                // tell the type.
                game->SetType(type);
                game->SetupFromRow(reader);
                // A game that does not report itself loaded after reading its row is not kept.
                if (game->IsLoaded()) {
                    _games.Append(game);
                }
            }
            reader->Close();
        }
    }
    // Set even when the database is missing or the table does not open, so the load is not tried
    // again until a reset.
    _gamesLoaded = true;
}

void MiniGamesManagerBase::OnLoad() {
    AttachToInventory();
    // Makes OnFrame announce the level's completed games once the triggers are loaded.
    _levelEntered = true;
    if (!_gamesLoaded) {
        LoadMiniGames();
    }
    const Util::String level = GamesCurrentLevel();
    const Util::Array<Ptr<MiniGame>> active = GetActiveMiniGames(level);
    // The skip button is set up only when one single game is active and its type uses it; with two
    // active games neither gets it.
    if (active.Size() == 1 && GameShowsSkipOnLoad(active[0]->GetType())) {
        const Ptr<MiniGame>& game = active[0];
        Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
        skip->visible = true;
        // The answer is kept in the message because it is needed twice: the interface learns of
        // the reset, and the game is restarted below.
        skip->reset = game->ConsumeRestartPending();
        if (skip->reset) {
            game->OnLoaded();
            game->Start();
        }
        PassToInterfaceManager(skip.Cast<Messaging::Message>());
        // Of the four types that show the skip button, only NotStandart and DressRoom also get the
        // info button.
        if (game->GetType() != MiniGame::ScriptGame && game->GetType() != MiniGame::InvisibleItems) {
            Ptr<W2DGameFeature::SetInfo> info = W2DGameFeature::SetInfo::Create();
            info->visible = true;
            PassToInterfaceManager(info.Cast<Messaging::Message>());
        }
    }
    // The list is fetched anew, as the restart above may have changed which games run. A restart
    // comes before OnEnter, so a game enters the level already started.
    for (const Ptr<MiniGame>& game : GetActiveMiniGames(level)) {
        if (game->ConsumeRestartPending()) {
            game->OnLoaded();
            game->Start();
        }
        game->OnEnter();
    }
    Game::Manager::OnLoad();
}

void MiniGamesManagerBase::OnSave() {
    const Util::String& level = GamesCurrentLevel();
    for (const Ptr<MiniGame>& game : _games) {
        // A running game is saved only on its own level, while one marked to be saved after its
        // finish is saved whatever its state or level.
        if ((game->GetState() == MiniGame::Running && game->IsOfLevel(level)) || game->IsSaveAfterFinish()) {
            game->Save();
        }
    }
    Game::Manager::OnSave();
}

void MiniGamesManagerBase::OnFrame() {
    Game::Manager::OnFrame();
    // The flag stays set until the triggers are loaded, so the announcement waits over as many
    // frames as that takes and then happens once per level load.
    if (_levelEntered && TriggersManager::HasInstance() && TriggersManager::Instance()->IsLoaded()) {
        // A level's won games are told again to whoever listens (the
        // conditions on finished games of the fresh level's triggers).
        for (const Ptr<MiniGame>& game : GetCompletedMiniGames(GamesCurrentLevel())) {
            Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
            finished->name = game->GetName();
            finished->type = game->GetType();
            // Calls the Dispatcher directly, past this class's own HandleMessage; otherwise the
            // win sound would play again for each finished game on every level load.
            Messaging::Dispatcher::HandleMessage(finished.Cast<Messaging::Message>());
        }
        _levelEntered = false;
    }
    // A game may start or stop another while it runs its frame.
    for (const Ptr<MiniGame>& game : GetActiveMiniGames(GamesCurrentLevel())) {
        game->OnFrame();
    }
}

// The first matching group decides and returns; only ids that match none reach the Dispatcher at
// the end.
void MiniGamesManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    using namespace W2DInputFeature;
    if (MessageIsOneOf(message, {&ItemFound::MessageId, &HotSpotFeeded::MessageId, &StartDrag::MessageId,
                          &StopDrag::MessageId, &CountDressStat::MessageId, &Drop::MessageId,
                          &WrongItemPlaced::MessageId, &InputMute::MessageId, &Actions::SetEnable::MessageId,
                          &W2DGraphicsFeature::AnimationFinished::MessageId, &Clicked::MessageId,
                          &UseItemInMinigame::MessageId, &EmptyClick::MessageId, &UIEvent::MessageId})) {
        // With no running game on this level, or with more than one, the message is dropped. It
        // does not go on to the Dispatcher in either case.
        const Ptr<MiniGame> game = GetSingleActiveGame();
        if (game.IsValid()) {
            game->HandleMessage(message);
        }
        return;
    }
    if (message->CheckId(MiniGameFinished::MessageId)) {
        AnnounceFinished(message);
        return;
    }
    // The game hears the skip before the click conditions do, and the conditions hear it even when
    // no single game is active.
    if (message->CheckId(SkipClicked::MessageId)) {
        const Ptr<MiniGame> game = GetSingleActiveGame();
        if (game.IsValid()) {
            game->HandleMessage(message);
        }
        PassToClickConditions(message);
        return;
    }
    if (message->CheckId(InfoClicked::MessageId)) {
        HandleHelpClick(message);
        return;
    }
    // Treated like the info click, but the click conditions are told as well.
    if (message->CheckId(HintClicked::MessageId)) {
        HandleHelpClick(message);
        PassToClickConditions(message);
        return;
    }
    if (message->CheckId(PlayClicked::MessageId) || message->CheckId(TaskClicked::MessageId)) {
        PassToClickConditions(message);
        return;
    }
    if (message->CheckId(StartAddingItemToInventoryMsg::MessageId) || message->CheckId(Hint::MessageId)) {
        // These messages go to every running game, whatever its level. The loop uses a copy, so a
        // handler that adds a game does not disturb it.
        const Util::Array<Ptr<MiniGame>> games = _games;
        for (const Ptr<MiniGame>& game : games) {
            if (game->GetState() == MiniGame::Running) {
                game->HandleMessage(message);
            }
        }
        return;
    }
    Messaging::Dispatcher::HandleMessage(message);
}

// Tells listeners, plays the win sound, informs the interface and hides the skip button where the
// type asks for it. It does not change the game's state; FinishMiniGame does that after this
// returns.
void MiniGamesManagerBase::AnnounceFinished(const Ptr<Messaging::Message>& message) {
    Messaging::Dispatcher::HandleMessage(message);
    if (SoundManager::HasInstance()) {
        Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
        effect->sound = "minigame_win";
        SoundManager::Instance()->HandleMessage(effect.Cast<Messaging::Message>());
    }
    PassToInterfaceManager(message);
    // The cast relies on the caller having checked the id. A name that matches no game leaves the
    // skip button as it is.
    const Ptr<MiniGame> game = GetMiniGameByName(message.Cast<W2DGameFeature::MiniGameFinished>()->name);
    if (game.IsValid() && GameHidesSkipOnFinish(game->GetType())) {
        Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
        skip->visible = false;
        PassToInterfaceManager(skip.Cast<Messaging::Message>());
    }
}

void MiniGamesManagerBase::HandleHelpClick(const Ptr<Messaging::Message>& message) {
    const Ptr<MiniGame> game = GetSingleActiveGame();
    if (!game.IsValid()) {
        return;
    }
    // The help text opens before the game hears the click. A game without one still gets the
    // message.
    if (game->GetHelpTextId().IsValid() && MessageManager::HasInstance()) {
        MessageManager::Instance()->OpenMessageWindow(game->GetHelpTextId(), 0.0f);
    }
    game->HandleMessage(message);
}

Ptr<MiniGame> MiniGamesManagerBase::GetSingleActiveGame() const {
    // Counted in place: this runs for every routed message.
    const Util::String& level = GamesCurrentLevel();
    Ptr<MiniGame> single;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetState() == MiniGame::Running && game->IsOfLevel(level)) {
            if (single.IsValid()) {
                // A second match settles it: the answer is null, the same as for no game at all.
                return Ptr<MiniGame>();
            }
            single = game;
        }
    }
    return single;
}

// Without a single active game nothing is blocked, so two running games on one level block no drop
// either.
bool MiniGamesManagerBase::IsHotSpotDropBlocked() const {
    const Ptr<MiniGame> game = GetSingleActiveGame();
    return game.IsValid() && game->IsHotSpotDropBlocked();
}

bool MiniGamesManagerBase::IsItemReturnBlocked() const {
    const Ptr<MiniGame> game = GetSingleActiveGame();
    return game.IsValid() && game->IsItemReturnBlocked();
}

void MiniGamesManagerBase::PassToClickConditions(const Ptr<Messaging::Message>& message) {
    // A condition may remove itself while it hears the click.
    const Util::Array<Ptr<Conditions::Condition>> conditions = _clickConditions;
    for (const Ptr<Conditions::Condition>& condition : conditions) {
        condition->HandleMessage(message);
    }
}

// Does not mark the table as loaded: a game added before the first level load stays, and the
// table's games are appended after it.
void MiniGamesManagerBase::AddMiniGame(const Ptr<MiniGame>& game) {
    _games.Append(game);
}

// Names are not checked for duplicates when games are added; the first in list order is returned.
Ptr<MiniGame> MiniGamesManagerBase::GetMiniGameByName(const Util::String& name) const {
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetName() == name) {
            return game;
        }
    }
    return Ptr<MiniGame>();
}

bool MiniGamesManagerBase::IsMiniGameRunning(const Util::String& name) const {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    return game.IsValid() && game->GetState() == MiniGame::Running;
}

bool MiniGamesManagerBase::IsMiniGameCompleted(const Util::String& name) const {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    return game.IsValid() && game->GetState() == MiniGame::Completed;
}

// Returns a new array, so callers can start or stop games while they go through it.
Util::Array<Ptr<MiniGame>> MiniGamesManagerBase::GetActiveMiniGames(const Util::String& level) const {
    Util::Array<Ptr<MiniGame>> active;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetState() == MiniGame::Running && game->IsOfLevel(level)) {
            active.Append(game);
        }
    }
    return active;
}

Util::Array<Ptr<MiniGame>> MiniGamesManagerBase::GetMiniGamesOfLevel(const Util::String& level) const {
    Util::Array<Ptr<MiniGame>> games;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->IsOfLevel(level)) {
            games.Append(game);
        }
    }
    return games;
}

Util::Array<Ptr<MiniGame>> MiniGamesManagerBase::GetCompletedMiniGames(const Util::String& level) const {
    Util::Array<Ptr<MiniGame>> games;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetState() == MiniGame::Completed && game->IsOfLevel(level)) {
            games.Append(game);
        }
    }
    return games;
}

// The started message goes out twice to listeners, before and after the start, and then once to
// the interface manager. An unknown name is only logged.
void MiniGamesManagerBase::StartMiniGame(const Util::String& name) {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    if (!game.IsValid()) {
        Core::Printf("Can't find minigame.\n");
        return;
    }
    Ptr<W2DGameFeature::MiniGameStarted> started = W2DGameFeature::MiniGameStarted::Create();
    started->name = game->GetName();
    started->type = game->GetType();
    // HandleMessage has no branch for this id, so it reaches the Dispatcher's listeners while the
    // game is not yet loaded for this start.
    HandleMessage(started.Cast<Messaging::Message>());
    // OnLoaded comes before Start, in the same order as for a restart in OnLoad.
    game->OnLoaded();
    game->Start();
    // Announced again after the start, through the concrete singleton.
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->HandleMessage(started.Cast<Messaging::Message>());
    } else {
        HandleMessage(started.Cast<Messaging::Message>());
    }
    // Only now has the game its items: the play screen switches to the game's
    // panel, which lists them.
    PassToInterfaceManager(started.Cast<Messaging::Message>());
}

void MiniGamesManagerBase::FinishMiniGame(const Util::String& name) {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    if (!game.IsValid()) {
        Core::Printf("Can't find minigame.\n");
        return;
    }
    Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
    finished->name = game->GetName();
    finished->type = game->GetType();
    // Goes through AnnounceFinished, so listeners hear of the win before Complete is called and
    // should not rely on IsMiniGameCompleted at that moment.
    HandleMessage(finished.Cast<Messaging::Message>());
    // Saving follows Complete so that the finished state is what gets stored, and Stop comes last.
    game->Complete();
    game->Save();
    game->Stop();
}

// Duplicates are not filtered: a condition added twice hears each click twice and has to be
// removed twice.
void MiniGamesManagerBase::AddClickCondition(const Ptr<Conditions::Condition>& condition) {
    _clickConditions.Append(condition);
}

void MiniGamesManagerBase::RemoveClickCondition(const Ptr<Conditions::Condition>& condition) {
    const int index = _clickConditions.FindIndex(condition);
    if (index != -1) {
        _clickConditions.EraseIndex(index);
    }
}

// Without an interface manager the message is dropped, so games can start and finish without one.
void MiniGamesManagerBase::PassToInterfaceManager(const Ptr<Messaging::Message>& message) {
    if (InterfaceManager::HasInstance()) {
        InterfaceManager::Instance()->HandleMessage(message);
    }
}
