/*
 * Lists a hidden-object game's items by name and strikes each name off as its items are found.
 * Show and OnLoad look up the running game, load the item names and build the rows. A find enters
 * through StartItemFlight as a record, which OnFrame moves through its phases: an effect in the
 * scene, a flight to the row, then the report to the inventory manager. Rows are keyed by name in
 * _rows, the same Text objects stand in screen order in _rowOrder, and _remaining holds how many
 * items of a name are still to be struck. An index into one of these is not valid for another.
 */
#include "views/CorvaneHiddenByNameInventoryView.h"

#include "db/Reader.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "graphics/input/Keyboard.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/LevelsManager.h"
#include "managers/ConfigManager.h"
#include "managers/FontManager.h"
#include "managers/TextsManagerBase.h"
#include "minigames/HOMiniGame.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "views/MessageManagerBase.h"

#include <algorithm>
#include <utility>
#include <vector>

CORVANE_IMPLEMENT_CLASS(CorvaneHiddenByNameInventoryView, "CHNV", BasePartsInventoryView);

namespace {

// Kept in the 0 to 255 range like the configured colours, so it has to pass through
// ColourFromBytes before it reaches SetColor.
const Math::float4 kInitialRowColour(255.0f, 223.0f, 160.0f, 255.0f);

// A label's width as the layout sees it: wrapped into the full screen at the
// origin, unaligned. A font that cannot load measures 0.
float LabelWidth(const Ptr<Text>& label) {
    FontManager* fonts = FontManager::Instance();
    if (fonts == nullptr) {
        return 0.0f;
    }
    return fonts->GetTextExtent(0.0f, 0.0f, Element::kScreenWidth, Element::kScreenHeight, 0, label->GetText(),
                                label->GetFontName())
        .z();
}

// Rounds up, so a partly filled last line counts: 7 rows in 3 columns give 2 + 1 = 3 lines. The
// column count must not be zero, which ComputeColumnCount ensures by returning at least 1.
int LineCount(int rows, int columns) {
    return rows / columns + (rows % columns != 0 ? 1 : 0);
}

Util::String CountedLabel(const Util::String& name, int count) {
    return name + " x " + Util::String::FromInt(count);
}

// Does nothing for a null canvas, a null element or one that is not a child, so a record's effects
// can be detached again after they have already left the canvas.
void DetachFrom(const Ptr<Element>& canvas, const Ptr<Element>& element) {
    if (canvas.IsValid() && element.IsValid() && canvas->HasChild(element)) {
        canvas->RemoveChild(element);
    }
}

Ptr<ParticleElement> MakeParticle(const Util::String& effect, const Ptr<UIAnimator>& animator) {
    Ptr<ParticleElement> particle = ParticleElement::Create();
    particle->SetEffect(effect);
    particle->SetAnimator(animator);
    return particle;
}

} // namespace

CorvaneHiddenByNameInventoryView::CorvaneHiddenByNameInventoryView() = default;

CorvaneHiddenByNameInventoryView::~CorvaneHiddenByNameInventoryView() = default;

// Scales all four components, alpha included: 255, 223, 160, 255 becomes about 1, 0.87, 0.63, 1.
Math::float4 CorvaneHiddenByNameInventoryView::ColourFromBytes(const Math::float4& bytes) {
    return bytes * (1.0f / 255.0f);
}

// Null until the view has a window, so callers that can run before then have to test the result.
Ptr<Element> CorvaneHiddenByNameInventoryView::Canvas() const {
    return _windows.IsEmpty() ? Ptr<Element>() : _windows[0]->GetRootCanvas().Cast<Element>();
}

// The old game is forgotten first, so a level without a matching game leaves null and an empty
// item list. The loop does not stop at a match: with several, the last one wins.
void CorvaneHiddenByNameInventoryView::FindMiniGame() {
    _miniGame = nullptr;
    const MiniGamesManagerBase* games = MiniGamesManagerBase::Instance();
    if (games == nullptr) {
        return;
    }
    for (const Ptr<MiniGame>& game : games->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel())) {
        if (game->GetType() == MiniGame::HiddenByName && game->IsA(HOMiniGame::RTTI)) {
            _miniGame = game.Cast<HOMiniGame>();
        }
    }
}

// Returns its own array, so a loop over it is not disturbed when a click or a report changes the
// game meanwhile.
Util::Array<Util::Guid> CorvaneHiddenByNameInventoryView::Items() const {
    return _miniGame.IsValid() ? _miniGame->GetItems() : Util::Array<Util::Guid>();
}

bool CorvaneHiddenByNameInventoryView::IsItemFound(const Util::Guid& item) const {
    return _miniGame.IsValid() && _miniGame->IsItemFound(item);
}

// Names found by the item's own id take precedence over those from the item table. An unknown item
// gets the static empty string, as a reference to a local one would dangle.
const Util::String& CorvaneHiddenByNameInventoryView::DisplayName(const Util::Guid& item) const {
    static const Util::String none;
    int index = _idNames.FindIndex(item);
    if (index != -1) {
        return _idNames.ValueAtIndex(index);
    }
    index = _itemNames.FindIndex(item);
    return index != -1 ? _itemNames.ValueAtIndex(index) : none;
}

// Gives -1 for a name that was never counted, which differs from 0, a name whose items are all
// struck. BuildList leaves the label blank on the former.
int CorvaneHiddenByNameInventoryView::GetRemaining(const Util::String& name) const {
    const int index = _remaining.FindIndex(name);
    return index == -1 ? -1 : _remaining.ValueAtIndex(index);
}

// A colour missing from the configuration keeps the value it has. Both stay in the byte range and
// are converted at each use.
void CorvaneHiddenByNameInventoryView::ReadColours() {
    ConfigManager* config = ConfigManager::Instance();
    if (config == nullptr) {
        return;
    }
    if (config->HasAttr("default", "ho_active_fontcolor")) {
        _activeColour = config->GetFloat4("default", "ho_active_fontcolor");
    }
    if (config->HasAttr("default", "ho_noactive_fontcolor")) {
        _inactiveColour = config->GetFloat4("default", "ho_noactive_fontcolor");
    }
}

// The counts go together with the rows because CountNames adds to what it finds: a name with 2
// items would otherwise read "x 4" after a second build. The three containers are emptied even
// when there is no canvas.
void CorvaneHiddenByNameInventoryView::ClearRows() {
    const Ptr<Element> canvas = Canvas();
    if (canvas.IsValid()) {
        for (int i = 0; i < _rows.Size(); i++) {
            const Ptr<Element> row = _rows.ValueAtIndex(i).Cast<Element>();
            if (canvas->HasChild(row)) {
                canvas->RemoveChild(row);
            }
            // Strike lines are named after their row, whatever its position.
            if (const Ptr<Element> strike = canvas->FindChild(kStrikePrefix + _rows.KeyAtIndex(i)); strike.IsValid()) {
                canvas->RemoveChild(strike);
            }
        }
    }
    _rows.Clear();
    _rowOrder.Clear();
    _remaining.Clear();
}

// The bar's panel buttons give way to the list while it is up; "task" stays
// disabled after the list closes, as the running game still holds it, until
// the game's finish reaches the panel. The scene keeps scrolling: a wide
// level's list names objects beyond its borders, and the panel's plate stops
// the scroll only where it lies.
void CorvaneHiddenByNameInventoryView::SetBarForList(bool listUp) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr) {
        return;
    }
    screen->ShowLights(!listUp, !listUp);
    // Closing a list that was not up leaves the buttons as they are; only the lights above are set
    // in that case. Hide relies on this order and clears _shown after the call, since clearing it
    // first would leave the buttons disabled.
    if (!listUp && !_shown) {
        return;
    }
    if (screen->GetButtonBar().IsValid()) {
        screen->GetButtonBar()->PlacePanelButtons(listUp);
    }
    const Ptr<Window> buttons = screen->FindWindow("buttons");
    if (!buttons.IsValid()) {
        return;
    }
    for (const char* name : {"inventory", "parts", "task"}) {
        const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name);
        if (button.IsValid() && (listUp || Util::String(name) != "task")) {
            button->SetEnabled(!listUp);
        }
    }
    for (const char* name : {"inventory", "parts"}) {
        if (const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name); button.IsValid()) {
            button->SetVisible(!listUp);
        }
    }
}

// The particles are children of the canvas, so emptying the records alone would leave them on
// screen.
void CorvaneHiddenByNameInventoryView::DropFlights() {
    const Ptr<Element> canvas = Canvas();
    for (const PartRecord& record : _partRecords) {
        DetachFrom(canvas, record.effect);
        DetachFrom(canvas, record.flightEffect);
    }
    _partRecords.Clear();
}

// Rebuilds the rows when a level loads under a visible list; a hidden one is built by Show.
// Flights are not dropped here: a record knows its row by name and looks it up again, so it can
// land on a rebuilt one.
void CorvaneHiddenByNameInventoryView::OnLoad() {
    if (!_visible) {
        return;
    }
    ClearRows();
    _itemNames.Clear();
    FindMiniGame();
    LoadItemNames();
    BuildList();
    _currentLevel = BaseGameFeatureUnit::GetCurrentLevel();
}

void CorvaneHiddenByNameInventoryView::Show() {
    AttachToInventoryManager();
    ReadColours();
    SetBarForList(true);
    // BuildList returns early while rows exist, so the old ones must go first. The game has to be
    // found before the names are loaded, and the names before the list is built, as each step
    // reads the result of the one before.
    ClearRows();
    DropFlights();
    FindMiniGame();
    LoadItemNames();
    BuildList();
    _currentLevel = BaseGameFeatureUnit::GetCurrentLevel();
    _shown = true;
    ViewManager::Show();
}

void CorvaneHiddenByNameInventoryView::Hide() {
    ClearRows();
    DropFlights();
    if (InventoryManagerBase* inventory = InventoryManagerBase::Instance(); inventory != nullptr && inventory->HasPort(this)) {
        inventory->RemovePort(this);
        _attachedToInventory = false;
    }
    _idNames.Clear();
    _itemNames.Clear();
    SetBarForList(false);
    _shown = false;
    ViewManager::Hide();
}

void CorvaneHiddenByNameInventoryView::OnDeactivate() {
    ClearRows();
    DropFlights();
    _miniGame = nullptr;
    _itemLevels.Clear();
    _idNames.Clear();
    _itemNames.Clear();
    BasePartsInventoryView::OnDeactivate();
}

// An item with exactly one table row takes its name from the text that row points to, and its
// level is noted too. With no row or several, the item's own id serves as the text id and no level
// is known. If the table cannot be opened, the item gets no name and is not counted. Without a
// texts manager the names are empty.
void CorvaneHiddenByNameInventoryView::LoadItemNames() {
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    const TextsManagerBase* texts = TextsManagerBase::Instance();
    for (const Util::Guid& item : Items()) {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(database);
        reader->SetTableName("_Instance_HOItem");
        reader->AddFilterAttr(Attr::Attribute(Attr::Guid, item));
        if (!database.IsValid() || !reader->Open()) {
            continue;
        }
        if (reader->GetNumRows() == 1) {
            reader->SetToRow(0);
            const Util::Guid textId = Util::Guid::FromStringStatic(reader->GetString(Attr::NameInMiniGame));
            if (!_itemNames.Contains(item)) {
                _itemNames.Add(item, texts != nullptr ? texts->GetText(textId) : Util::String());
                _itemLevels.Add(item, reader->GetString(Attr::Level));
            }
        } else if (!_idNames.Contains(item)) {
            _idNames.Add(item, texts != nullptr ? texts->GetText(item) : Util::String());
        }
        reader->Close();
    }
}

// Counts items per name over both name maps. Three items, two called "key" and one "lamp", give
// key 2 and lamp 1. The counts must be empty beforehand.
void CorvaneHiddenByNameInventoryView::CountNames() {
    for (const Util::Dictionary<Util::Guid, Util::String>* names : {&_itemNames, &_idNames}) {
        for (int i = 0; i < names->Size(); i++) {
            const Util::String& name = names->ValueAtIndex(i);
            const int index = _remaining.FindIndex(name);
            if (index == -1) {
                _remaining.Add(name, 1);
            } else {
                _remaining.ValueAtIndex(index)++;
            }
        }
    }
}

// The steps depend on their order: the labels need the counts, the column search needs the labels,
// and striking needs the final positions because the strike line is placed from them.
void CorvaneHiddenByNameInventoryView::BuildList() {
    const Ptr<Element> canvas = Canvas();
    if (!_rows.IsEmpty() || !canvas.IsValid()) {
        return;
    }
    CountNames();
    const Util::Array<Util::Guid> items = Items();
    for (const Util::Guid& item : items) {
        const Util::String& name = DisplayName(item);
        if (_rows.Contains(name)) {
            continue;  // the first item of a name makes the row
        }
        const int count = GetRemaining(name);
        Ptr<Text> row = Text::Create();
        row->SetName(name);
        // An uncounted name gets a blank label, a single item the bare name, and two or more the
        // name with its count, such as "key x 2".
        row->SetText(count < 0 ? Util::String() : count < 2 ? name : CountedLabel(name, count));
        row->SetFontName(kFontName);
        row->SetAlign(0);
        row->SetColor(ColourFromBytes(kInitialRowColour));
        _rows.Add(name, row);
        _rowOrder.Append(row);
        canvas->AttachChild(row.Cast<Element>());
    }
    _columnCount = ComputeColumnCount();
    SortRowsByWidth();
    LayoutRows();
    // The counts start full and every item already found takes one off: three keys with one found
    // are built as "key x 3" and struck down to "key x 2". Items named by their own id count as
    // found from the start.
    for (const Util::Guid& item : items) {
        if (IsItemFound(item) || _idNames.Contains(item)) {
            const int index = _rows.FindIndex(DisplayName(item));
            if (index != -1) {
                StrikeRow(index);
            }
        }
    }
}

// Rows run across the lines, so row i stands in column i % columns, and a column is as wide as its
// widest label. Widths 100, 80, 60, 120, 40 in 3 columns give 120, 80 and 60.
std::vector<float> CorvaneHiddenByNameInventoryView::ColumnWidths(int columns) const {
    std::vector<float> widths(static_cast<size_t>(columns), 0.0f);
    for (int i = 0; i < _rowOrder.Size(); i++) {
        float& width = widths[static_cast<size_t>(i % columns)];
        width = std::max(width, LabelWidth(_rowOrder[i]));
    }
    return widths;
}

// Starts at kMaxColumns and drops a column while the gap between columns is too small. It also
// stops where one column fewer would make the list too tall: at 4 columns, 15 rows give 15 / 3 =
// 5, which is over 4, so 4 columns stay even when tight, while 14 rows give 4 and may go on to 3.
int CorvaneHiddenByNameInventoryView::ComputeColumnCount() const {
    const float canvasWidth = Canvas().IsValid() ? Canvas()->GetSize().x() : Element::kScreenWidth;
    int columns = kMaxColumns;
    // One column has no gap to measure: the search ends there.
    while (columns > 1) {
        float total = 0.0f;
        for (const float width : ColumnWidths(columns)) {
            total += width;
        }
        const int gap = static_cast<int>(canvasWidth - total) / (columns - 1);
        if (gap > kMinGap || _rowOrder.Size() / (columns - 1) > 4) {
            break;
        }
        columns--;
    }
    return std::max(columns, 1);
}

// Orders the labels from widest to narrowest and deals them out column by column, so labels of
// similar width share a column. Five labels A to E, widest first, in 3 columns and 2 lines put A
// and B in the first column, C and D in the second and E in the third, so _rowOrder becomes A, C,
// E, B, D. Widths are compared in whole pixels.
void CorvaneHiddenByNameInventoryView::SortRowsByWidth() {
    std::vector<std::pair<int, Ptr<Text>>> measured;
    for (const Ptr<Text>& row : _rowOrder) {
        measured.emplace_back(static_cast<int>(LabelWidth(row)), row);
    }
    // Equal widths keep their order: the first in the list wins.
    std::stable_sort(measured.begin(), measured.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const int rows = _rowOrder.Size();
    const int lines = LineCount(rows, _columnCount);
    size_t k = 0;
    for (int col = 0; col < _columnCount; col++) {
        for (int line = 0; line < lines; line++) {
            const int index = line * _columnCount + col;
            // The last line may be short, and the columns beyond its end have no row there. Every
            // place below the row count is filled exactly once, so k never runs past the measured
            // labels.
            if (index >= rows) {
                break;
            }
            _rowOrder[index] = measured[k++].second;
        }
    }
}

// A single row has a fixed place and its own small box. Otherwise the rows are spread over the
// layout's "rect" element. The canvas is not tested here, as BuildList has already done so.
void CorvaneHiddenByNameInventoryView::LayoutRows() {
    const int rows = _rowOrder.Size();
    if (rows == 0) {
        return;
    }
    if (rows == 1) {
        _rowOrder[0]->SetPosition(Math::float2(540.0f, 720.0f));
        _rowOrder[0]->SetSize(Math::float2(300.0f, 50.0f));
        return;
    }
    const std::vector<float> widths = ColumnWidths(_columnCount);
    float total = 0.0f;
    for (const float width : widths) {
        total += width;
    }
    const Ptr<Element> area = Canvas()->FindChild("rect");
    const Math::float2 position = area.IsValid() ? area->GetPosition() : Math::float2(512.0f, 384.0f);
    const Math::float2 size = area.IsValid() ? area->GetSize() : Math::float2(Element::kScreenWidth, 0.0f);
    // The space left over is shared between the columns in whole pixels: an area 900 wide with
    // columns of 200, 150 and 100 leaves 450, so the gap is 225. A single column has no gap, and
    // the test avoids dividing by zero.
    const int gap = _columnCount > 1 ? static_cast<int>(size.x() - total) / (_columnCount - 1) : 0;
    const int lines = LineCount(rows, _columnCount);
    // Short lists are spaced more widely: 2 lines give 28 + 6 = 34 pixels a line, 3 give 31, and 4
    // or more give 28.
    const float rowHeight = 28.0f + (lines < 4 ? 3.0f * static_cast<float>(4 - lines) : 0.0f);
    // The area's position is its centre, so half its size is taken off to reach the corner. A row
    // is also placed by the centre of its box, which is as large as the screen, hence the 512 and
    // 384 added back: half of a 1024 by 768 box.
    const float originX = position.x() - size.x() / 2.0f + 512.0f;
    // Each line short of four moves the block 5 pixels down and each line beyond four moves it 5
    // up: 2 lines give +10, 6 lines give -10.
    const float originY = position.y() - size.y() / 2.0f - 7.0f + static_cast<float>((4 - lines) * 10 / 2) - 8.0f + 384.0f;
    for (int i = 0; i < rows; i++) {
        const int col = i % _columnCount;
        const int line = (i - col) / _columnCount;
        // Sums the columns to the left with their gaps. With widths 200, 150, 100 and a gap of
        // 225, the third column starts at 800 and ends at 900, the area's right edge.
        float dx = 0.0f;
        for (int c = 0; c < col; c++) {
            dx += widths[static_cast<size_t>(c)] + static_cast<float>(gap);
        }
        _rowOrder[i]->SetPosition(Math::float2(originX + dx, originY + static_cast<float>(line) * rowHeight));
        _rowOrder[i]->SetSize(Math::float2(Element::kScreenWidth, Element::kScreenHeight));
    }
}

// Takes a place in _rowOrder, not an index of _rows. The row's box can be as large as the screen,
// so its own centre says nothing about the label; the text is measured instead and its middle
// returned. Without a font manager the result is the origin.
Math::float2 CorvaneHiddenByNameInventoryView::GetRowCentre(int index) const {
    const Ptr<Text>& row = _rowOrder[index];
    const Math::float2 topLeft = row->GetPosition() - row->GetSize() * 0.5f;
    Math::float4 extent(0.0f, 0.0f, 0.0f, 0.0f);
    if (FontManager* fonts = FontManager::Instance()) {
        extent = fonts->GetTextExtent(topLeft.x(), topLeft.y(), row->GetSize().x(), row->GetSize().y(), 0,
                                      row->GetText(), row->GetFontName());
    }
    return Math::float2(extent.x() + extent.z() / 2.0f, extent.y() + extent.w() / 2.0f);
}

// Looks only at items of this name that belong to the current level, so it is also true when the
// level has none of them. Unfound items of other levels do not count against it.
bool CorvaneHiddenByNameInventoryView::AreAllFoundInLevel(const Util::String& name) const {
    for (int i = 0; i < _itemNames.Size(); i++) {
        const Util::Guid& item = _itemNames.KeyAtIndex(i);
        if (_itemNames.ValueAtIndex(i) != name || IsItemFound(item)) {
            continue;
        }
        const int level = _itemLevels.FindIndex(item);
        if (level != -1 && _itemLevels.ValueAtIndex(level) == _currentLevel) {
            return false;
        }
    }
    return true;
}

// Takes an index of _rows, not a place in _rowOrder. Each call takes one off the name's count, so
// it must run once per found item. A name without a count is left alone.
void CorvaneHiddenByNameInventoryView::StrikeRow(int index) {
    const Ptr<Text> row = _rows.ValueAtIndex(index);
    const Util::String name = _rows.KeyAtIndex(index);
    const Math::float2 topLeft = row->GetPosition() - row->GetSize() * 0.5f;
    const int counted = _remaining.FindIndex(name);
    if (counted == -1) {
        return;
    }
    const int remaining = --_remaining.ValueAtIndex(counted);
    // A list of one row keeps its counter to the end and can read "x 1" or "x 0"; in longer lists
    // the last item shows the bare name.
    if (remaining > 1 || _rowOrder.Size() == 1) {
        row->SetText(CountedLabel(name, remaining));
    } else if (remaining == 1) {
        row->SetText(name);
    }
    // Measured after the label has changed, since the strike line takes its width from the text
    // now shown.
    Math::float4 extent(0.0f, 0.0f, 0.0f, 0.0f);
    if (FontManager* fonts = FontManager::Instance()) {
        extent = fonts->GetTextExtent(topLeft.x(), topLeft.y(), row->GetSize().x(), row->GetSize().y(),
                                      static_cast<int32_t>(row->GetAlign()), row->GetText(), row->GetFontName());
    }
    if (remaining == 0) {
        const float width = extent.z();
        const float x = extent.x() + width / 2.0f;
        const float y = extent.y() + extent.w() / 2.0f + 5.0f;
        Ptr<EQuad> strike = EQuad::Create();
        strike->SetName(kStrikePrefix + name);
        strike->SetColor(ColourFromBytes(_inactiveColour));
        strike->SetPosition(Math::float2(x, y));
        strike->SetLayer(kStrikeOrder);
        strike->SetSize(Math::float2(width, 3.0f));
        // The line grows from the label's left end to its full width.
        Ptr<UIAnimator> animator = UIAnimator::Create();
        animator->StartResize(0.0f, 1.5f, width, 1.5f, 0.0f);
        animator->StartMove(x - width / 2.0f, y, x, y, kStrikeGrowSec);
        strike->SetAnimator(animator);
        const Ptr<Element> canvas = Canvas();
        // A strike line is found again by its name, and ClearRows removes one per row, so a second
        // one of the same name would stay on the canvas.
        if (const Ptr<Element> old = canvas->FindChild(strike->GetName()); old.IsValid()) {
            canvas->RemoveChild(old);
        }
        canvas->AttachChild(strike.Cast<Element>());
    } else if (AreAllFoundInLevel(name)) {
        row->SetColor(ColourFromBytes(_activeColour));
    }
}

void CorvaneHiddenByNameInventoryView::OnFrame() {
    if (!_visible) {
        return;
    }
    HandleCheatKeys();
    // Runs before the colouring, so a row struck in this frame also gets its new colour in this
    // frame.
    UpdateCompletedItems();
    if (_itemNames.IsEmpty()) {
        return;
    }
    for (const Util::Guid& item : Items()) {
        const Util::String& name = DisplayName(item);
        const int rowIndex = _rows.FindIndex(name);
        // Items that share a name share a row, and each sets its colour in turn, so the last one
        // in the list decides.
        Math::float4 colour = ColourFromBytes(_activeColour);
        if (!IsItemFound(item) && !_idNames.Contains(item)) {
            const int level = _itemLevels.FindIndex(item);
            // An unfound item from another level greys its row only if no item of the same name is
            // left to find here; otherwise the row would look finished too early.
            if (level != -1 && _itemLevels.ValueAtIndex(level) != _currentLevel && AreAllFoundInLevel(name)) {
                colour = ColourFromBytes(_inactiveColour);
            }
        } else if (GetRemaining(name) == 0) {
            colour = ColourFromBytes(_inactiveColour);
        } else if (rowIndex != -1 && GetRemaining(name) == 1) {
            colour = _rows.ValueAtIndex(rowIndex)->GetColor();
        }
        if (rowIndex != -1) {
            _rows.ValueAtIndex(rowIndex)->SetColor(colour);
        }
    }
}

Ptr<Game::Entity> CorvaneHiddenByNameInventoryView::FindItemEntityInLevel(const Util::Guid& item) const {
    return MiniGame::FindLevelItem(item, _currentLevel);
}

// In cheat mode, H makes every listed item in the level show itself and C finds one item. H wins
// if both go down in the same frame.
void CorvaneHiddenByNameInventoryView::HandleCheatKeys() {
    if (!InterfaceManagerBase::HasInstance() || !InterfaceManagerBase::Instance()->IsCheatMode() ||
        Input::InputServer::Instance() == nullptr) {
        return;
    }
    const Ptr<Input::Keyboard>& keyboard = Input::InputServer::Instance()->GetDefaultKeyboard();
    if (!keyboard.IsValid()) {
        return;
    }
    static const int findKey = Input::Key::FromString("C");
    static const int showKey = Input::Key::FromString("H");
    const bool showAll = keyboard->KeyWentDown(showKey);
    if (!showAll && !keyboard->KeyWentDown(findKey)) {
        return;
    }
    for (const Util::Guid& item : Items()) {
        const Ptr<Game::Entity> entity = FindItemEntityInLevel(item);
        if (!entity.IsValid()) {
            continue;
        }
        if (showAll) {
            entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::DebugShow::Create()));
            continue;
        }
        // The item gets the same kind of message as for a click, so it goes through its own click
        // handling. The return after the first item present makes one key press find one item.
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = item;
        entity->GetDispatcher()->HandleMessage(click.Cast<Messaging::Message>());
        return;
    }
}

// A hidden list leaves the hint untouched. Otherwise the hint stays handled only when an item gave
// its own hint. A refusal and an empty level both return false, and only the empty level points to
// the spots that lead to other screens.
bool CorvaneHiddenByNameInventoryView::GiveHint(const Ptr<W2DGameFeature::Hint>& hint) {
    if (!_visible) {
        return false;
    }
    hint->SetHandled(true);
    const ItemHint answer = HintItemInLevel();
    if (answer != ItemHint::Given) {
        hint->SetHandled(false);
    }
    // An item here that turned the hint down is still here: no way elsewhere.
    if (answer == ItemHint::NoItem) {
        HighlightMiniGameSwitchSpots();
    }
    return hint->Handled();
}

// Each item is asked with a hint message created for it, so its answer is read apart from the
// caller's hint. Only the first item present is asked, even if it refuses.
CorvaneHiddenByNameInventoryView::ItemHint CorvaneHiddenByNameInventoryView::HintItemInLevel() {
    // Found items have left the scene: the first one still there is unfound.
    for (const Util::Guid& item : Items()) {
        const Ptr<Game::Entity> entity = FindItemEntityInLevel(item);
        if (entity.IsValid()) {
            // The item answers: one whose own hint is still under way refuses,
            // and the button then does not recharge.
            const Ptr<W2DGameFeature::Hint> hint = W2DGameFeature::Hint::Create();
            entity->GetDispatcher()->HandleMessage(hint.Cast<Messaging::Message>());
            return hint->Handled() ? ItemHint::Given : ItemHint::Refused;
        }
    }
    return ItemHint::NoItem;
}

// The message carries the game's levels, and its handled mark tells whether anything responded;
// the explaining text opens only then.
void CorvaneHiddenByNameInventoryView::HighlightMiniGameSwitchSpots() {
    LevelsManager* levels = LevelsManager::Instance();
    if (levels == nullptr || !_miniGame.IsValid()) {
        return;
    }
    Ptr<W2DGameFeature::HighLightMinigameSwitchSpots> highlight = W2DGameFeature::HighLightMinigameSwitchSpots::Create();
    highlight->screens = _miniGame->GetLevels();
    levels->HandleMessage(highlight.Cast<Messaging::Message>());
    if (highlight->Handled() && MessageManagerBase::HasInstance()) {
        static const Util::Guid textId = Util::Guid::FromStringStatic(kSwitchSpotsTextId);
        MessageManagerBase::Instance()->OpenMessageWindow(textId, 0.0f);
    }
}

// The base class sees every message first. A starting game drops the flights left from the one
// before, whose names may have no row in the new list.
void CorvaneHiddenByNameInventoryView::HandleMessage(const Ptr<Messaging::Message>& message) {
    BasePartsInventoryView::HandleMessage(message);
    if (message->CheckId(W2DGameFeature::MiniGameStarted::MessageId)) {
        DropFlights();
    } else if (message->CheckId(W2DGameFeature::MiniGameFinished::MessageId) && !_shown &&
               message.Cast<W2DGameFeature::MiniGameFinished>()->type == MiniGame::HiddenByName) {
        // A won or skipped list no longer holds the task button it took.
        EnableTaskButton();
    }
}

void CorvaneHiddenByNameInventoryView::EnableTaskButton() {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    const Ptr<Window> buttons = screen != nullptr ? screen->FindWindow("buttons") : Ptr<Window>();
    if (!buttons.IsValid()) {
        return;
    }
    if (const Ptr<Element> task = buttons->GetRootCanvas()->FindChild("task"); task.IsValid()) {
        task->SetEnabled(true);
    }
}

// Takes only messages of kind "HOItem". The display text becomes the record's name and must equal
// a row's key for the flight to find its target. The message gives the item's corner, so half the
// size is added to reach its middle: x 300 and width 40 give 320.
void CorvaneHiddenByNameInventoryView::StartItemFlight(
    const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>& message) {
    const Ptr<Element> canvas = Canvas();
    if (message->kind != "HOItem" || !canvas.IsValid()) {
        return;
    }
    PartRecord record;
    record.guid = message->guid;
    record.name = message->displayText;
    record.phase = kPhaseFound;
    Util::String effect = kFoundEffect;
    if (ConfigManager* config = ConfigManager::Instance(); config != nullptr && config->HasAttr("hiddenbytype", "hiddenbytype_find")) {
        effect = config->GetString("hiddenbytype", "hiddenbytype_find");
    }
    // The effect stays where the item lay in the scene while it plays.
    const float x = message->position.x() + message->normalSize.x() / 2.0f;
    const float y = message->position.y() + message->normalSize.y() / 2.0f;
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(x, y, x, y, kFoundEffectSec);
    Ptr<ParticleElement> found = MakeParticle(effect, animator);
    found->SetLoop(false);
    record.effect = found.Cast<Element>();
    canvas->AttachChild(record.effect);
    _partRecords.Append(record);
}

// Finished records stay in the array, marked done, until DropFlights empties it. The size is read
// again on each turn because a report can empty the array during the loop.
void CorvaneHiddenByNameInventoryView::UpdateCompletedItems() {
    for (int i = 0; i < _partRecords.Size(); i++) {
        if (!_partRecords[i].done) {
            UpdateFlight(i);
        }
    }
}

// Moves a record on by at most one phase per call, so the row is struck on landing and the find is
// reported a frame later.
void CorvaneHiddenByNameInventoryView::UpdateFlight(int32_t index) {
    PartRecord& record = _partRecords[index];
    const Ptr<Element> canvas = Canvas();
    switch (record.phase) {
    case kPhaseFound: {
        const int row = _rows.FindIndex(record.name);
        if (row == -1) {
            // A name without a row has nowhere to fly: the item is reported at once.
            DetachFrom(canvas, record.effect);
            record.effect = nullptr;
            record.phase = kPhaseArrived;
            break;
        }
        // The row's index in _rows is turned into its place in _rowOrder, as the two differ once
        // the rows are sorted by width.
        const Math::float2 target = GetRowCentre(_rowOrder.FindIndex(_rows.ValueAtIndex(row)));
        const Math::float2 from = record.effect->GetPosition();
        Ptr<UIAnimator> animator = UIAnimator::Create();
        animator->StartMove(from.x(), from.y(), target.x(), target.y(), kFlightSec);
        animator->SetCurved(true);
        record.flightEffect = MakeParticle(kFlightEffect, animator).Cast<Element>();
        record.phase = kPhaseFlying;
        canvas->AttachChild(record.flightEffect);
        DetachFrom(canvas, record.effect);
        break;
    }
    case kPhaseFlying: {
        // The flight lasts as long as the particle still has its animator; the row is struck only
        // once that is gone.
        if (record.flightEffect->GetAnimator().IsValid()) {
            break;
        }
        record.phase = kPhaseArrived;
        DetachFrom(canvas, record.flightEffect);
        record.effect = nullptr;
        // Looked up again rather than remembered from the start of the flight, because OnLoad may
        // have rebuilt the rows meanwhile.
        const int row = _rows.FindIndex(record.name);
        if (row != -1) {
            StrikeRow(row);
        }
        break;
    }
    case kPhaseArrived: {
        // Reported once: the conditions and the game count each find once.
        // Marked first, as what the report sets off may empty the records.
        record.done = true;
        // Copied out because record refers into the array, which the report may empty while the id
        // is still in use.
        const Util::Guid item = record.guid;
        if (InventoryManagerBase* inventory = InventoryManagerBase::Instance()) {
            inventory->SendItemFound(item);
        }
        break;
    }
    default: break;
    }
}
