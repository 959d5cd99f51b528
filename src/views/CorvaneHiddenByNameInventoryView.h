#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "views/BasePartsInventoryView.h"

#include <vector>

class HOMiniGame;
class Text;
namespace Game {
class Entity;
}

// The hidden-object list panel: the names of the items a "hiddenbyname"
// mini-game asks for, one row per distinct name in up to five columns, the
// widest labels first. A name shared by several items counts down
// ("Candle x 3", "x 2", "Candle") and is struck through once all are found;
// rows whose remaining items all lie in other levels are dimmed. The items
// and their found flags are those of the running "hiddenbyname" game of the
// current level.
class CorvaneHiddenByNameInventoryView : public BasePartsInventoryView {
    CORVANE_DECLARE_CLASS(CorvaneHiddenByNameInventoryView);

public:
    static constexpr int kMaxColumns = 5;
    static constexpr int kMinGap = 10;
    static constexpr const char* kFontName = "Gabriola25";
    static constexpr const char* kStrikePrefix = "strike_";
    static constexpr int kStrikeOrder = 1940000;
    static constexpr float kStrikeGrowSec = 0.3f;
    static constexpr const char* kFoundEffect = "itemfoundtype";
    static constexpr const char* kFlightEffect = "hint_fly";
    static constexpr float kFoundEffectSec = 2.0f;
    static constexpr float kFlightSec = 1.0f;
    // Flight phases of a part record, around the base's flying phase.
    static constexpr int32_t kPhaseFound = 1;
    static constexpr int32_t kPhaseArrived = 3;
    // The message that goes with the lit switch spots.
    static constexpr const char* kSwitchSpotsTextId = "2D979219-1544-46df-BFCB-279E781B234B";

    CorvaneHiddenByNameInventoryView();

    // The plain view's: the list replaces the parts panel's slide, and the
    // play screen's parts-panel flag stays. Show rebuilds the list.
    void Show() override;
    void Hide() override;
    void OnDeactivate() override;
    // A saved game loaded while the list is up: rebuilt from the found flags.
    void OnLoad() override;
    // While visible: the cheat keys, the flights, then the row colours.
    void OnFrame() override;
    // The list saves nothing: it is rebuilt from the game's found flags.
    void OnSave() override {}
    // The base's handling; a newly started game drops the flights in progress
    // without striking their rows.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;

    // A found "HOItem" shows its found effect where it lay in the scene; the
    // next frame a particle flies from there to its row.
    void StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message) override;
    // Advances the flights that are not done.
    void UpdateCompletedItems() override;
    // Phase 1 starts the flight, phase 2 waits for it to arrive and strikes
    // the row, phase 3 reports the item found, once.
    void UpdateFlight(int32_t index) override;

    // The last running "hiddenbyname" game of the current level; none when
    // the level runs no such game (the list is then empty).
    void FindMiniGame();
    const Ptr<HOMiniGame>& GetMiniGame() const { return _miniGame; }
    // Reads each item's name and level from "_Instance_HOItem"; an item
    // without exactly one row is named by the text of its own Guid.
    void LoadItemNames();
    void BuildList();
    // Takes the rows and their strike lines off the canvas and forgets the
    // rows and counts; the names stay for the next build.
    void ClearRows();
    // Counts one found item of the row (index into the rows by name).
    void StrikeRow(int index);
    // Centre of the laid-out label at that position of the layout order.
    Math::float2 GetRowCentre(int index) const;
    // Points the player to an unfound item of the current level and answers
    // whether it took the hint; with none, lights the switch spots to the
    // game's levels and answers false.
    bool GiveHint(const Ptr<W2DGameFeature::Hint>& hint) override;
    enum class ItemHint { Given, Refused, NoItem };
    // Sends a hint to the first item of the list still in the current level.
    ItemHint HintItemInLevel();
    // Lights the switch spots leading to the game's levels and, when one lit
    // up, says so in a message window.
    void HighlightMiniGameSwitchSpots();
    // In the interface's cheat mode: "C" clicks the first item of the current
    // level still in the scene, "H" shows every item of the level.
    void HandleCheatKeys();

    int GetColumnCount() const { return _columnCount; }
    const Util::Array<Ptr<Text>>& GetRowOrder() const { return _rowOrder; }
    const Util::Dictionary<Util::String, Ptr<Text>>& GetRows() const { return _rows; }
    // -1 for a name without a row.
    int GetRemaining(const Util::String& name) const;
    const Math::float4& GetActiveColour() const { return _activeColour; }
    const Math::float4& GetInactiveColour() const { return _inactiveColour; }

    static Math::float4 ColourFromBytes(const Math::float4& bytes);

protected:
    ~CorvaneHiddenByNameInventoryView() override;

private:
    void CountNames();
    int ComputeColumnCount() const;
    void SortRowsByWidth();
    void LayoutRows();
    // Per column, the widest label of the column for that many columns.
    std::vector<float> ColumnWidths(int columns) const;
    bool AreAllFoundInLevel(const Util::String& name) const;
    bool IsItemFound(const Util::Guid& item) const;
    // The game's items in ascending Guid order.
    Util::Array<Util::Guid> Items() const;
    const Util::String& DisplayName(const Util::Guid& item) const;
    // The entity of the item's single "_Instance_HOItem" row on the current
    // level; null without exactly one such row or once the item left the scene.
    Ptr<Game::Entity> FindItemEntityInLevel(const Util::Guid& item) const;
    void ReadColours();
    // Lights, scroll lock and the bar's panel buttons while the list is up.
    void SetBarForList(bool listUp);
    void EnableTaskButton();
    Ptr<Element> Canvas() const;
    // Takes the records' found effects and flying particles off the canvas
    // and forgets the records.
    void DropFlights();

    Util::String _currentLevel;
    Util::Dictionary<Util::String, Ptr<Text>> _rows;
    Util::Array<Ptr<Text>> _rowOrder;
    int _columnCount = kMaxColumns;
    Util::Dictionary<Util::Guid, Util::String> _itemNames;
    Util::Dictionary<Util::Guid, Util::String> _idNames;
    Util::Dictionary<Util::Guid, Util::String> _itemLevels;
    Util::Dictionary<Util::String, int> _remaining;
    Ptr<HOMiniGame> _miniGame;
    bool _shown = false;
    Math::float4 _activeColour{255.0f, 223.0f, 160.0f, 255.0f};
    Math::float4 _inactiveColour{128.0f, 128.0f, 128.0f, 255.0f};
};

CORVANE_REGISTER_CLASS(CorvaneHiddenByNameInventoryView);
