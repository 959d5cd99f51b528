// The click road's per-frame work, each against a plain baseline in the same
// process:
// - Picking/N: PickEntities over N candidates (half naming a click mask, the
//   rest without) on one level, against a raw loop over a vector of plain
//   records (depth, rectangle, mask bytes). Goal: ratio within 3x at 500.
//   Reports the allocations of one pick: the two candidate queries build
//   arrays of entities.
// - ParallaxScroll: a scroll step with the layers "2048", "2660", "1024" and
//   "1330" present: one CorvaneMoveXY per moved layer (slot 4 excluded) and
//   nothing else allocated. Reports allocs_per_step (goal 3 under the malloc
//   counter: one message per moved layer) and us_per_step.

#include "db/DbServer.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "support/MallocCount.h"
#include "support/ThreadCpuClock.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace W2DInputBench {

using Clock = Bench::ThreadCpuClock;

// Gives fractional seconds, which the benchmarks add up over all iterations and scale to
// microseconds per call only at the end.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ends the program on any SQL error, since a benchmark over a half-filled database would give
// figures that mean nothing. No error text is asked for, so there is none to free.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// Counts the layer moves, as a layer's graphics property would take them.
class LayerProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DInputBench::LayerProperty);

public:
    // Adds the move message to those the base class accepts; the base call has to stay.
    void SetupAcceptedMessages() override {
        RegisterMessage(W2DGraphicsFeature::CorvaneMoveXY::MessageId);
        Game::Property::SetupAcceptedMessages();
    }
    // Only bumps a counter and allocates nothing, so allocs_per_step is not raised by the
    // receiving side.
    void HandleMessage(const Ptr<Messaging::Message>& message) override { moved += 1; }
    long moved = 0;
};

// The blueprint text written by World names this class by the same qualified string, so a rename
// has to change both.
CORVANE_IMPLEMENT_CLASS(W2DInputBench::LayerProperty, "WIBL", Game::Property);

// A temp data root whose level "hall" holds `count` pickable rows of the
// category "P": spread over the screen in 100 x 100 squares, depths rising
// with the row, every second one naming a click mask that is not loaded.
struct World {
    std::string folder;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;

    // The order matters: the home override and the files on disk come first, then the servers that
    // open them, then the managers, then the category's rows, and last one entity per row.
    explicit World(int count, const std::vector<std::string>& layerNames = {}) {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-inputbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        // Overwrites an earlier value, because each benchmark run builds a new World with its own
        // folder.
        setenv(Platform::SystemFolders::kHomeOverride, folder.c_str(), 1);
        std::system(("mkdir -p '" + folder + "/export_win32/system'").c_str());
        std::ofstream blueprints(folder + "/export_win32/system/blueprints.xml");
        blueprints << "<?xml version=\"1.0\"?>\n<BluePrints><Entity type=\"P\" cppclass=\"Entity\">"
                      "<Property type=\"W2DInputBench::LayerProperty\"/></Entity></BluePrints>\n";
        // Flushes the text to disk now; the stream would otherwise stay open until the constructor
        // ends, after the managers are attached.
        blueprints.close();
        MakeDatabases(count, layerNames);
        ioServer = IO::IoServer::Create();
        IO::AssignRegistry::Instance()->Setup();
        dbServer = Db::DbServer::Create();
        dbServer->OpenStaticDatabase("home:static.db4");
        dbServer->OpenGameDatabase("home:game.db4");
        unit = FeatureUnit::Create();
        unit->OnActivate();
        unit->AttachManager(FactoryManager::Create());
        unit->AttachManager(CategoryManager::Create());
        unit->AttachManager(EntityManager::Create());
        // The level name has to match the _Level value that MakeDatabases writes into each row.
        CategoryManager::Instance()->LoadInstances("hall");
        const Ptr<Db::ValueTable> table =
            CategoryManager::Instance()->GetCategory("P").instanceDataset->GetValueTable();
        for (int row = 0; row < table->GetNumRows(); row++) {
            EntityManager::Instance()->AttachEntity(
                FactoryManager::Instance()->CreateEntityByCategory("P", table, row, false));
        }
    }
    // Entities go while their manager is still attached to the active unit, and the databases are
    // closed before their folder is deleted. The Ptr members are released after this body.
    ~World() {
        EntityManager::Instance()->RemoveAllEntities();
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Writes the floats as an SQLite blob literal, two hex digits per byte in memory order. On a
    // little-endian machine 100.0f (0x42C80000) becomes 0000C842. The bytes are read as unsigned
    // so that the shift gives an index from 0 to 15.
    static std::string Blob(const float* values, int n) {
        std::string hex = "X'";
        const auto* bytes = reinterpret_cast<const unsigned char*>(values);
        static const char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < n * 4; i++) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        return hex + "'";
    }

    // Writes two files: static.db4 maps category "P" to the table _Instance_P, and game.db4 holds
    // that table. Both handles are closed before the database server opens the files.
    void MakeDatabases(int count, const std::vector<std::string>& layerNames) {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                 "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        Exec(db, "INSERT INTO _Categories VALUES ('P', 0, 0, '', '_Instance_P')");
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        // One transaction for all the inserts; without it SQLite would commit each of up to 5,000
        // rows separately.
        Exec(db, "BEGIN");
        Exec(db, "CREATE TABLE _Instance_P (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "Transform BLOB, W2DEnabled INTEGER, W2DVisible INTEGER, W2DInputSize BLOB, "
                 "W2DInputClickMask TEXT)");
        const float size[4] = {100.0f, 100.0f, 0.0f, 0.0f};
        for (int r = 0; r < count; r++) {
            // The last four numbers are x, y, depth and 1. The moduli are 1024 - 100 and 768 -
            // 100, so each square stays on the screen. Row 30 gets x = 1110 % 924 = 186, y = 1590
            // % 668 = 254 and depth 30. BM_Picking repeats these formulas for its plain records,
            // so change both together.
            const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>((r * 37) % 924),
                                      static_cast<float>((r * 53) % 668), static_cast<float>(r), 1};
            // The first rows take the given layer names, the rest "n" and the row number. Names go
            // into the SQL text unescaped, so they must not contain a single quote.
            const std::string name = r < static_cast<int>(layerNames.size()) ? layerNames[static_cast<size_t>(r)]
                                                                             : "n" + std::to_string(r);
            Exec(db, "INSERT INTO _Instance_P VALUES ('hall', randomblob(16), '" + name + "', " + Blob(matrix, 16) +
                         ", 1, 1, " + Blob(size, 4) + ", '" + (r % 2 == 0 ? "masks/m" + std::to_string(r) : "") +
                         "')");
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// The plain record of the baseline: what picking tests, nothing more.
struct PlainCandidate {
    float depth;
    float left, top, right, bottom;
    // Not owned: the records with a mask all point at one array in BM_Picking, which has to
    // outlive them.
    const uint8_t* mask;  // 100 x 100 bytes, or null
};

void BM_Picking(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count);
    Ptr<W2DInputManager> manager = W2DInputManager::Create();
    // All ones, so the mask test never rejects a hit, yet the baseline still pays for the lookup.
    std::vector<uint8_t> maskBytes(100 * 100, 1);
    std::vector<PlainCandidate> plain;
    for (int r = 0; r < count; r++) {
        const float x = static_cast<float>((r * 37) % 924);
        const float y = static_cast<float>((r * 53) % 668);
        plain.push_back({static_cast<float>(r), x, y, x + 100.0f, y + 100.0f, r % 2 == 0 ? maskBytes.data() : nullptr});
    }
    double subject = 0.0;
    double baseline = 0.0;
    long mallocs = 0;
    long picks = 0;
    for (auto _ : state) {
        // Moves the point on each pick so that different squares are hit: pick 10 tests x = 1310 %
        // 1024 = 286 and y = 710. The sequence restarts with each run.
        const float px = static_cast<float>((picks * 131) % 1024);
        const float py = static_cast<float>((picks * 71) % 768);
        // The counter is read outside the timed stretch, and the difference is taken before the
        // baseline loop starts.
        const long before = Bench::MallocCalls();
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(manager->PickEntities(px, py).Get());
        subject += Seconds(start);
        mallocs += Bench::MallocCalls() - before;
        start = Clock::now();
        const PlainCandidate* best = nullptr;
        float bestDepth = -1e6f;
        for (const PlainCandidate& c : plain) {
            // Right and bottom edges are exclusive, which keeps the mask's row and column within 0
            // to 99: with left = 186, px = 286 is already outside. Equal depths pass, so the later
            // record wins a tie.
            if (c.depth < bestDepth || px < c.left || px >= c.right || py < c.top || py >= c.bottom) {
                continue;
            }
            if (c.mask != nullptr &&
                c.mask[static_cast<int>(py - c.top) * 100 + static_cast<int>(px - c.left)] == 0) {
                continue;
            }
            best = &c;
            bestDepth = c.depth;
        }
        benchmark::DoNotOptimize(best);
        baseline += Seconds(start);
        picks++;
    }
    state.counters["us_per_pick"] = subject * 1e6 / static_cast<double>(picks);
    state.counters["raw_us_per_pick"] = baseline * 1e6 / static_cast<double>(picks);
    state.counters["ratio"] = subject / baseline;
    state.counters["allocs_per_pick"] = static_cast<double>(mallocs) / static_cast<double>(picks);
}
// The benchmark's own time column covers both loops; the counters keep them apart.
BENCHMARK(BM_Picking)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ParallaxScroll(benchmark::State& state) {
    World world(4, {"2048", "2660", "1024", "1330"});
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    peeping->OnActivate();
    peeping->OnLoad();
    double subject = 0.0;
    long mallocs = 0;
    long steps = 0;
    for (auto _ : state) {
        const long before = Bench::MallocCalls();
        const Clock::time_point start = Clock::now();
        // Alternates direction, so the scroll requests cancel out after every two steps, however
        // many iterations run.
        peeping->ScrollBy(steps % 2 == 0 ? 3.0f : -3.0f);
        subject += Seconds(start);
        mallocs += Bench::MallocCalls() - before;
        steps++;
    }
    // Deactivates while the world and its entities still exist; World's destructor runs only when
    // the function returns.
    peeping->OnDeactivate();
    state.counters["us_per_step"] = subject * 1e6 / static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(mallocs) / static_cast<double>(steps);
}
BENCHMARK(BM_ParallaxScroll)->Unit(benchmark::kMicrosecond);

} // namespace W2DInputBench
