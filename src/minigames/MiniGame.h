#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Messaging {
class Message;
}
namespace Game {
class Entity;
}
namespace Db {
class Reader;
class Writer;
}

// One mini-game of the world: a row of "_Instance_MiniGame" with its name,
// type code, level and state. The mini-games manager owns them; the game
// types derive from this class, which by itself only holds its state (games
// of type "default"). The games that take over levels hide the ordinary
// items of their levels while they run and bring them back when they end;
// what they hid is their "ItemsState".
class MiniGame : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(MiniGame);

public:
    enum State : int32_t {
        NotStarted = 0,
        Running = 1,
        Completed = 2,
    };
    enum Type : int32_t {
        HiddenByName = 1,
        HiddenByType = 2,
        Default = 0,
        Pieces = 3,
        NotStandart = 4,
        InvisibleItems = 5,
        NotSet = 6,
        DressRoom = 7,
        Differences = 8,
        CoverItems = 9,
        ScriptGame = 10,
        Lock = 11,
        Mahjong = 12,
    };
    static constexpr int32_t kTypeNotSet = NotSet;
    static constexpr const char* kTableName = "_Instance_MiniGame";

    MiniGame();

    // Writes the game's status back into its row.
    virtual void Save();
    virtual bool IsOfLevel(const Util::String& level) const { return _level == level; }
    virtual void OnLoaded() {}
    // Moves to "completed" without announcing a win.
    virtual void Stop() { _state = Completed; }
    // Moves to "completed" and runs the game's own finish.
    virtual void Complete();
    virtual void Start();
    // A skip completes the game as a win; every other message is ignored.
    // The game types that skip their own way handle the skip themselves.
    virtual void HandleMessage(const Ptr<Messaging::Message>& message);
    virtual void OnFrame() {}
    virtual void OnEnter() {}
    // The next start or entry is a first one again.
    virtual void OnLeave() { _restartPending = true; }
    // Reads the columns every game has, with the reader on the game's row.
    virtual void SetupFromRow(const Ptr<Db::Reader>& reader);
    // While true, a hot spot that forwarded a drop to this game does nothing more.
    virtual bool IsHotSpotDropBlocked() const { return _blockHotSpotDrops; }
    // While true, a hidden object whose drag ends stays where it was dropped.
    virtual bool IsItemReturnBlocked() const { return _blockItemReturn; }
    // Announces the win to the mini-games manager; the next save writes the game.
    virtual void Finish();

    // The code of a "GameType" text, in any letter case; an unknown text is fatal.
    static int32_t TypeFromString(const Util::String& text);
    // "notstarted" for any text that names no state.
    static int32_t StateFromString(const Util::String& text);
    static Util::String StateToString(int32_t state);
    // The Guids of a ";"-separated list, in order; text that is no Guid
    // gives the nil Guid in its place.
    static Util::Array<Util::Guid> GuidsFromString(const Util::String& text);

    // Appends the pieces of the level string (split at ";") to the level list.
    void ParseLevels();
    // Adds the "guid;flag" pairs of a saved state to the hidden items; a
    // trailing Guid without its flag and text that is no Guid are dropped.
    void ParseItemsState(const Util::String& text);
    // The hidden items as "guid;1;guid;0...", in Guid order.
    Util::String ItemsStateToString() const;
    // Hides the items of the category on every level of the list: live
    // entities on the current level, stored rows on the others. Items hidden
    // already stay as remembered.
    void HideLevelItems(const Util::String& category);
    // Shows again what HideLevelItems hid, each with its former enabled flag.
    void RestoreLevelItems(const Util::String& category);
    // True when no entity has the Guid, else whether it is away from its start.
    static bool IsLinkedItemShown(const Util::Guid& link);
    // The live entity of the item's "_Instance_HOItem" row on the level, when
    // exactly one row matches; null otherwise.
    static Ptr<Game::Entity> FindLevelItem(const Util::Guid& item, const Util::String& level);
    // Hands the entity a hint unless it stands at the origin (never placed);
    // whether it did.
    static bool HintAt(const Ptr<Game::Entity>& entity);
    // The input server's mouse on the 1024 x 768 screen; off it without a mouse.
    static Math::float2 MousePosition();

    const Util::Array<Util::String>& GetLevels() const { return _levels; }
    // Every item this game hid, with the enabled flag it had before.
    const Util::Dictionary<Util::Guid, bool>& GetHiddenItems() const { return _hiddenItems; }
    const Util::Array<Util::Guid>& GetLinkedItems() const { return _linkedItems; }

    int32_t GetState() const { return _state; }
    void SetState(int32_t state) { _state = state; }
    const Util::String& GetName() const { return _name; }
    void SetName(const Util::String& name) { _name = name; }
    int32_t GetType() const { return _type; }
    void SetType(int32_t type) { _type = type; }
    const Util::Guid& GetGuid() const { return _guid; }
    void SetGuid(const Util::Guid& guid) { _guid = guid; }
    const Util::String& GetLevel() const { return _level; }
    void SetLevel(const Util::String& level) { _level = level; }
    const Util::Guid& GetTitleTextId() const { return _titleTextId; }
    const Util::Guid& GetHelpTextId() const { return _helpTextId; }
    void SetHelpTextId(const Util::Guid& id) { _helpTextId = id; }
    bool IsLoaded() const { return _loaded; }
    bool IsActive() const { return _active; }
    bool IsSaveAfterFinish() const { return _saveAfterFinish; }
    bool IsRestartPending() const { return _restartPending; }
    // Whoever starts or enters the game first after a load or leave clears it.
    bool ConsumeRestartPending();

protected:
    ~MiniGame() override;

    // A writer on the table with Guid (primary), W2DVisible and, unless
    // left out, W2DEnabled; null when there is no game database or it does
    // not open.
    static Ptr<Db::Writer> OpenVisibilityWriter(const Util::String& table, bool withEnabled = true);
    // Writes the game's row: Guid, GameStatus and, when given, ItemsState.
    void WriteRow(const Util::String* itemsState) const;
    // MiniGameFinished with the game's name and type to the mini-games manager.
    void AnnounceFinished() const;
    void HideLiveItems(const Util::String& category);
    void HideStoredItems(const Util::String& level, const Util::String& category);
    void RestoreLiveItems(const Util::String& category);
    void RestoreStoredItems(const Util::String& category);

    int32_t _type = kTypeNotSet;
    Util::Guid _guid;
    Util::String _name;
    Util::Guid _titleTextId;
    Util::Guid _helpTextId;
    Util::String _level;
    bool _loaded = false;
    bool _active = false;
    bool _restartPending = true;
    int32_t _state = NotStarted;
    bool _blockHotSpotDrops = false;
    bool _blockItemReturn = false;
    bool _saveAfterFinish = false;
    Util::Array<Util::String> _levels;
    Util::Dictionary<Util::Guid, bool> _hiddenItems;
    Util::Array<Util::Guid> _linkedItems;
};

CORVANE_REGISTER_CLASS(MiniGame);
