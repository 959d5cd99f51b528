// Building the hidden-object list of 20 rows on the demo's play screen
// (rows made, columns chosen, sorted by width and laid out) against
// measuring each of the 20 labels once with the font manager, in one run.
// us_build and us_measure are the two per build; ratio is their quotient
// (goal: within 8x, and under 2 ms per build).

#include "db/DbServer.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "managers/FontManager.h"
#include "managers/TextsManagerBase.h"
#include "minigames/HOMiniGame.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Text.h"
#include "views/BasePlayScreenView.h"
#include "views/CorvaneHiddenByNameInventoryView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "support/UIBenchScope.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using HiddenListBenchClock = std::chrono::steady_clock;
// The number of names, database rows and list rows alike. Raising it without adding names leaves
// null entries at the end of kListNames.
constexpr int kListRows = 20;

const char* const kListNames[kListRows] = {
    "Candle", "Old key", "Feather", "Hourglass", "Pocket watch", "Spoon", "Compass", "Lantern", "Map", "Skull",
    "Violin", "Ring", "Quill", "Teapot", "Horseshoe", "Dice", "Magnifying glass", "Anchor", "Bell", "Mask"};

// The number is padded to twelve digits, so 7 ends in 000000000007 and the text is 36 characters
// long, which fits the buffer with its terminator. The same number gives the same guid again;
// items use 0 to 19 and texts 1000 to 1019, so the two sets never overlap.
Util::Guid HiddenListBenchGuid(int n) {
    char text[40];
    std::snprintf(text, sizeof(text), "00000000-0000-4000-8000-%012d", n);
    return Util::Guid::FromStringStatic(text);
}

// Writes straight into the base class's text table, so the bench supplies its labels from memory.
class HiddenListBenchTexts : public TextsManagerBase {
public:
    void Set(const Util::Guid& id, const char* text) { _texts.Add(id, text); }
};

// The demo's play screen in the level "hall" over a temp folder holding the
// game database (one "_Instance_HOItem" row per item of the hall's running
// "hiddenbyname" game) and "Gabriola25" with
// the printable ASCII glyphs, each 8 to 15 pixels wide.
struct HiddenListBenchScope : Bench::UIScope {
    HiddenListBenchScope() : Bench::UIScope(CORVANE_DEMO_DATA) {
        folder = std::filesystem::temp_directory_path() / ("corvane-hiddenlistbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream font(folder / "Gabriola25.fnt");
        font << "Bitmap=bench.dds\nwidth=256\nheight=256\n";
        // The quote is left out because it delimits the character in the font's own format. The
        // width follows the character code: 'A' is 65, 65 % 8 is 1, so it is 9 pixels wide.
        for (int c = 32; c < 127; c++) {
            if (c != '"') {
                font << "Char=\"" << static_cast<char>(c) << "\";0,0," << 8 + c % 8 << ",25,0,0\n";
            }
        }
        // Flushes the glyph table to disk before the font manager is activated at the end of this
        // constructor; otherwise the stream would stay open until the constructor returns.
        font.close();
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + folder.string()).c_str()));
        const std::string path = (folder / "game.db4").string();
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "CREATE TABLE _Instance_HOItem (Guid BLOB PRIMARY KEY, _Level TEXT, NameInMiniGame TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO _Instance_HOItem VALUES (?, 'hall', ?)", -1, &insert, nullptr);
        for (int n = 0; n < kListRows; n++) {
            const unsigned char* bytes = nullptr;
            const Util::Guid item = HiddenListBenchGuid(n);
            const int size = item.AsBinary(bytes);
            // The row holds the id of a text, not the label itself. Row 3 has item id 3 and text
            // id 1003, under which the text table keeps "Hourglass".
            const Util::Guid textId = HiddenListBenchGuid(1000 + n);
            const std::string text = textId.AsString().AsCharPtr();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as the guid and the string end with
            // each turn of the loop while the statement lives on.
            sqlite3_bind_blob(insert, 1, bytes, size, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
            texts->Set(textId, kListNames[n]);
            game->SetItemFound(item, false);
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one. The file is then closed before the database server opens it.
        sqlite3_finalize(insert);
        sqlite3_close(raw);
        db->ReopenGameDatabase(path.c_str());
        // The level name must stay the same here, in the inserted rows and in the game's SetLevel.
        globals->SetString(Attr::CurrentLevel, "hall");
        game->SetName("hall_list");
        game->SetType(MiniGame::HiddenByName);
        game->SetLevel("hall");
        game->ParseLevels();
        game->SetState(MiniGame::Running);
        games->AddMiniGame(game.Cast<MiniGame>());
        fonts->OnActivate();
    }
    // Runs before the members are released, so the managers still exist here. The databases are
    // closed before their folder is removed, and the error_code overload keeps a failed removal
    // from throwing out of a destructor.
    ~HiddenListBenchScope() {
        fonts->OnDeactivate();
        db->CloseAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    // Members are built in this order, after the UI scope and before the constructor's body, which
    // already uses them; they are released in reverse.
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<InterfaceManagerBase> interface = InterfaceManagerBase::Create();
    Ptr<Db::DbServer> db = Db::DbServer::Create();
    Ptr<HiddenListBenchTexts> texts{new HiddenListBenchTexts()};
    Ptr<FontManager> fonts = FontManager::Create();
    Ptr<MiniGamesManagerBase> games = MiniGamesManagerBase::Create();
    Ptr<HOMiniGame> game = HOMiniGame::Create();
};

double HiddenListBenchSeconds(HiddenListBenchClock::time_point start) {
    return std::chrono::duration<double>(HiddenListBenchClock::now() - start).count();
}

void BM_BuildList(benchmark::State& state) {
    HiddenListBenchScope scope;
    Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
    screen->SetLayoutFile("playscreen.xml");
    screen->OnActivate();
    screen->Show();
    // The cast is not checked at run time, so the layout's "HiddenByName" panel has to be of this
    // class.
    auto* list = static_cast<CorvaneHiddenByNameInventoryView*>(screen->FindPanel("HiddenByName").Get());
    list->Show();
    if (list->GetRowOrder().Size() != kListRows) {
        state.SkipWithError("the list did not build its rows");
        return;
    }
    // Taken from the built rows before the loop below clears them, so both sides work on the same
    // texts.
    Util::Array<Util::String> labels;
    for (const Ptr<Text>& row : list->GetRowOrder()) {
        labels.Append(row->GetText());
    }
    double buildSeconds = 0.0;
    for (auto _ : state) {
        // Clearing happens before the clock starts, so only the building is counted.
        list->ClearRows();
        const HiddenListBenchClock::time_point start = HiddenListBenchClock::now();
        list->BuildList();
        const double seconds = HiddenListBenchSeconds(start);
        buildSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(list->GetColumnCount());
    FontManager* fonts = scope.fonts.Get();
    double measureSeconds = 0.0;
    float width = 0.0f;
    // Runs as many rounds as the build loop did, 2000 rounds of 20 labels, so both sums are
    // divided by the same count.
    for (int64_t i = 0; i < state.iterations(); i++) {
        const HiddenListBenchClock::time_point start = HiddenListBenchClock::now();
        for (const Util::String& label : labels) {
            width += fonts->GetTextExtent(0.0f, 0.0f, 1024.0f, 768.0f, 0, label, "Gabriola25").z();
        }
        measureSeconds += HiddenListBenchSeconds(start);
    }
    benchmark::DoNotOptimize(width);
    const double rounds = static_cast<double>(state.iterations());
    // Seconds become microseconds per round: 0.1 s over 2000 rounds gives 50.
    state.counters["us_build"] = buildSeconds / rounds * 1e6;
    state.counters["us_measure"] = measureSeconds / rounds * 1e6;
    state.counters["ratio"] = measureSeconds > 0.0 ? buildSeconds / measureSeconds : 0.0;
    list->Hide();
    screen->OnDeactivate();
}
// With manual time the benchmark counts only what SetIterationTime reports, which leaves ClearRows
// out.
BENCHMARK(BM_BuildList)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
