#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "minigames/MiniGame.h"

// The hidden-object game: a list of "HOItem" entities to find on one or more
// levels. While it runs the ordinary items of its levels are hidden and its
// own are shown; a click on an enabled item of its list picks the item into
// the inventory. When every item is found, or on skip, the ordinary items
// come back and the win is announced. An item whose row is gone from
// "_Instance_HOItem" was picked up before and counts as found.
class HOMiniGame : public MiniGame {
    CORVANE_DECLARE_CLASS(HOMiniGame);

public:
    static constexpr const char* kItemTableName = "_Instance_HOItem";

    HOMiniGame();

    // Writes the state and the hidden items while the game is active, then
    // checks the win (a save can finish a game whose items are all found).
    void Save() override;
    // True for each name of the level list, never for the whole list text.
    bool IsOfLevel(const Util::String& level) const override;
    void Start() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnEnter() override;
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    // Restores the ordinary items and announces the win; stays active, so
    // the next save still writes the game.
    void Finish() override;

    // The game's items in Guid order.
    Util::Array<Util::Guid> GetItems() const;
    // The found flag of one of the game's own items; false for any other Guid.
    bool IsItemFound(const Util::Guid& item) const;
    bool HasItem(const Util::Guid& item) const;
    // Finishes a running game of the current level whose items are all found.
    void CheckWin();
    // Adds an item to the list (or sets the flag of a listed one).
    void SetItemFound(const Util::Guid& item, bool found);

protected:
    ~HOMiniGame() override;

private:
    void MarkMissingItemsFound();
    void ShowItems();
    void ShowLiveItems();
    void ShowStoredItems();
    void WriteState();
    void OnClicked(const Util::Guid& item);

    Util::Dictionary<Util::Guid, bool> _items;
};

CORVANE_REGISTER_CLASS(HOMiniGame);
