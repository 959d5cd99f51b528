// The entity layer against plain baselines run in the same process; every
// benchmark reports its ratio as a counter (subject time over baseline time).
// FramePasses: both frame passes over 5,000 entities of 3 properties, one of
// them registered for begin-frame and render, against a raw loop making the
// same virtual calls on the same objects; also the frame with 10 more
// callback-free properties per entity, and mallocs per frame.
// RemoveInOneFrame: 1,000 of 5,000 entities removed through delayed jobs and
// one compaction, against deactivating and erasing with shifting each time.
// GetEntityByAttr: a Guid lookup through the category rows over 10,000 rows in
// 20 categories, against a scan of all entities.
// CreateFromBlueprint: an entity of 3 properties from its blueprint, against
// the same made with the class factory and AttachProperty.

#include "db/DbServer.h"
#include "foundation/core/Factory.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "io/IoServer.h"
#include "support/HomeScope.h"
#include "support/MallocCount.h"
#include "platform/SystemFolders.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace GameBench {

using Clock = std::chrono::steady_clock;

// Reads the clock again on return, so call it directly after the work being timed.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Registered for begin-frame and render.
class BusyProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameBench::BusyProperty);

public:
    BusyProperty() = default;
    // Two registrations per property, so a frame makes two calls for each entity that has one. It
    // goes through GetEntity(), so the property must already belong to an entity.
    void SetupCallbacks() override {
        GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
        GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
    }
    // The counter gives the virtual call a visible effect, and both sides of BM_FramePasses pay
    // the same for it.
    void OnBeginFrame() override { _count++; }
    void OnRender() override { _count++; }

private:
    long _count = 0;
};

// Registered for nothing.
class IdleProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameBench::IdleProperty);

public:
    IdleProperty() = default;
};

// The class names appear again as strings, in the blueprints World writes and in the factory calls
// of BM_CreateFromBlueprint. Rename them in all three places together.
CORVANE_IMPLEMENT_CLASS(GameBench::BusyProperty, "GBBP", Game::Property);
CORVANE_IMPLEMENT_CLASS(GameBench::IdleProperty, "GBIP", Game::Property);

// kRemoved must divide kEntities: the removals step through the entities with a stride of 5000 /
// 1000 = 5.
constexpr int kEntities = 5000;
constexpr int kRemoved = 1000;
constexpr int kCategories = 20;
constexpr int kRowsPerCategory = 500;
constexpr int kCreated = 1000;

// Ends the process on an SQL error, so no benchmark runs on incomplete tables.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

// A temp data root with the blueprints and the two databases: 20 categories
// "C0".."C19" of 500 rows each on level "hall", and a category "Three" whose
// blueprint has a busy and two idle properties.
struct World {
    std::string folder;
    // Optional because the folder's name is known only once the constructor body has run mkdtemp.
    // Declared ahead of the servers, so it is destroyed after them.
    std::optional<Bench::HomeScope> home;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;

    // The order matters: the folder comes first, then the blueprint and database files, then the
    // servers that open them, and last the managers on an activated unit.
    World() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-gamebench-XXXXXX";
        folder = mkdtemp(pattern.data());
        home.emplace(folder);
        std::system(("mkdir -p '" + folder + "/export_win32/system'").c_str());
        std::ofstream blueprints(folder + "/export_win32/system/blueprints.xml");
        blueprints << "<?xml version=\"1.0\"?>\n<BluePrints>\n";
        for (int c = 0; c < kCategories; c++) {
            blueprints << "<Entity type=\"C" << c << "\" cppclass=\"Entity\"/>\n";
        }
        blueprints << "<Entity type=\"Three\" cppclass=\"Entity\"><Property type=\"GameBench::BusyProperty\"/>"
                      "<Property type=\"GameBench::IdleProperty\"/><Property type=\"GameBench::IdleProperty\"/>"
                      "</Entity>\n</BluePrints>\n";
        // Closed by hand so the text is flushed to disk before the managers are created; the
        // stream's own destructor would run only at the end of the constructor.
        blueprints.close();
        MakeDatabases();
        ioServer = IO::IoServer::Create();
        dbServer = Db::DbServer::Create();
        dbServer->OpenStaticDatabase("home:static.db4");
        dbServer->OpenGameDatabase("home:game.db4");
        unit = FeatureUnit::Create();
        unit->OnActivate();
        // The benchmarks and MakeThree reach these managers through Instance(), so a World has to
        // be alive before they are called.
        unit->AttachManager(FactoryManager::Create());
        unit->AttachManager(CategoryManager::Create());
        unit->AttachManager(EntityManager::Create());
    }
    ~World() {
        // The unit is shut down while the databases are still open, and the folder is deleted only
        // after they are closed.
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void MakeDatabases() {
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                 "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
        // "Three" gets no row here: it exists in the blueprints alone, and its entities are made
        // without an instance table or with an empty one.
        for (int c = 0; c < kCategories; c++) {
            Exec(db, "INSERT INTO _Categories VALUES ('C" + std::to_string(c) + "', 0, 0, '', '_Instance_C" +
                         std::to_string(c) + "')");
        }
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        // A single transaction for the 10,000 inserts, which would otherwise be committed one by
        // one.
        Exec(db, "BEGIN");
        for (int c = 0; c < kCategories; c++) {
            const std::string table = "_Instance_C" + std::to_string(c);
            Exec(db, "CREATE TABLE " + table + " (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT)");
            for (int r = 0; r < kRowsPerCategory; r++) {
                // The guids are random and differ from run to run, so a benchmark has to read them
                // back from the loaded table instead of computing them.
                Exec(db, "INSERT INTO " + table + " VALUES ('hall', randomblob(16), 'n" + std::to_string(r) + "')");
            }
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// An entity of the "Three" blueprint, or, with extra idle properties, that
// plus the idle ones.
Ptr<Game::Entity> MakeThree(int extraIdle) {
    // Null table and row -1: the entity is not tied to any instance row. An extraIdle of 10 gives
    // it 13 properties in all.
    Ptr<Game::Entity> entity = FactoryManager::Instance()->CreateEntityByCategory("Three", nullptr, -1, false);
    for (int i = 0; i < extraIdle; i++) {
        entity->AttachProperty(IdleProperty::Create());
    }
    return entity;
}

void BM_FramePasses(benchmark::State& state) {
    World world;
    EntityManager* manager = EntityManager::Instance();
    std::vector<Ptr<Game::Entity>> entities;
    for (int i = 0; i < kEntities; i++) {
        entities.push_back(MakeThree(0));
        manager->AttachEntity(entities.back());
    }
    // One frame runs untimed, so whatever the first passes do after 5,000 attaches stays out of
    // the counters.
    manager->OnBeginFrame();
    manager->OnEndFrame();
    // The same calls, straight on the registered properties.
    std::vector<Game::Property*> busy;
    // Index 0 is valid because the blueprint gives each entity one BusyProperty, which registered
    // for begin-frame. The raw pointers stay good as long as the entities vector holds the owners.
    for (const Ptr<Game::Entity>& entity : entities) {
        busy.push_back(entity->GetCallbackProperties(Game::Entity::BeginFrame)[0].Get());
    }
    double subject = 0.0;
    double baseline = 0.0;
    long mallocs = 0;
    for (auto _ : state) {
        // The malloc count is read outside the clocked span, and the difference is taken before
        // the raw loop starts, so it covers the two manager passes alone.
        const long before = Bench::MallocCalls();
        Clock::time_point start = Clock::now();
        manager->OnBeginFrame();
        manager->OnEndFrame();
        subject += Seconds(start);
        mallocs += Bench::MallocCalls() - before;
        start = Clock::now();
        // Two loops instead of one: every property gets its begin-frame call before the first gets
        // its render call, as with two separate passes.
        for (Game::Property* property : busy) {
            property->OnBeginFrame();
        }
        for (Game::Property* property : busy) {
            property->OnRender();
        }
        baseline += Seconds(start);
    }
    // 5,000 entities with two callbacks each make 10,000 calls per iteration, the divisor for both
    // sides.
    const double calls = static_cast<double>(state.iterations()) * kEntities * 2;
    state.counters["ns_per_callback"] = subject * 1e9 / calls;
    state.counters["raw_ns_per_call"] = baseline * 1e9 / calls;
    state.counters["ratio"] = subject / baseline;
    state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePasses)->Unit(benchmark::kMicrosecond);

// The frame with 13 properties per entity against the frame with 3: the
// idle properties must cost nothing.
void BM_FramePassesIdleProperties(benchmark::State& state) {
    World world;
    EntityManager* manager = EntityManager::Instance();
    Ptr<EntityManager> lean = EntityManager::Create();  // now the thread's manager
    Ptr<EntityManager> heavy = EntityManager::Create();
    // Both managers drive 5,000 busy properties; lean carries 10,000 idle ones beside them and
    // heavy 60,000. The callbacks are equal in number, so a ratio near 1 means the idle properties
    // add no cost.
    for (int i = 0; i < kEntities; i++) {
        lean->AttachEntity(MakeThree(0));
        heavy->AttachEntity(MakeThree(10));
    }
    double leanTime = 0.0;
    double heavyTime = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        lean->OnBeginFrame();
        lean->OnEndFrame();
        leanTime += Seconds(start);
        start = Clock::now();
        heavy->OnBeginFrame();
        heavy->OnEndFrame();
        heavyTime += Seconds(start);
    }
    state.counters["ratio"] = heavyTime / leanTime;
    // These two managers were never attached to the unit, so World's destructor does not reach
    // them. They are deactivated and released here, while the world they were made in still
    // exists.
    lean->OnDeactivate();
    heavy->OnDeactivate();
    heavy = nullptr;
    lean = nullptr;
    benchmark::DoNotOptimize(manager);
}
BENCHMARK(BM_FramePassesIdleProperties)->Unit(benchmark::kMicrosecond);

void BM_RemoveInOneFrame(benchmark::State& state) {
    World world;
    EntityManager* manager = EntityManager::Instance();
    double subject = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        std::vector<Ptr<Game::Entity>> entities;
        for (int i = 0; i < kEntities; i++) {
            entities.push_back(MakeThree(0));
            manager->AttachEntity(entities.back());
        }
        // The frame begins before the clock starts. The timed span is the 1,000 requests plus the
        // end of the frame, so it covers carrying them out and not just queueing them.
        manager->OnBeginFrame();
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kRemoved; i++) {
            // Takes entities 0, 5, 10 up to 4995, so the gaps are spread evenly over the list. The
            // cast widens the index before the multiplication.
            manager->RemoveEntityDelayed(entities[static_cast<size_t>(i) * (kEntities / kRemoved)]);
        }
        manager->OnEndFrame();
        subject += Seconds(start);
        // Empties the manager, untimed, so the next iteration starts from nothing again.
        manager->RemoveAllEntities();

        // The same removals, each erasing from both lists at once.
        Util::Array<Ptr<Game::Entity>> all;
        Util::Array<Ptr<Game::Entity>> frame;
        entities.clear();
        for (int i = 0; i < kEntities; i++) {
            entities.push_back(MakeThree(0));
            // These entities never go through the manager, so activating and deactivating them is
            // done by hand.
            entities.back()->OnActivate();
            all.Append(entities.back());
            frame.Append(entities.back());
        }
        start = Clock::now();
        for (int i = 0; i < kRemoved; i++) {
            const Ptr<Game::Entity>& entity = entities[static_cast<size_t>(i) * (kEntities / kRemoved)];
            entity->OnDeactivate();
            // A linear search, then a shift of the tail. Each earlier removal has moved the target
            // one place down: entity 5 is found at index 4, and the last one, 4995, at 3996.
            all.EraseIndex(all.FindIndex(entity));
            frame.EraseIndex(frame.FindIndex(entity));
        }
        baseline += Seconds(start);
        // The 4,000 entities left over still have to be deactivated before they are released; this
        // is not timed.
        for (const Ptr<Game::Entity>& entity : all) {
            entity->OnDeactivate();
        }
    }
    state.counters["ms_jobs"] = subject * 1e3 / static_cast<double>(state.iterations());
    state.counters["ms_shifting"] = baseline * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = subject / baseline;
}
// The iteration count is fixed. Each iteration builds 10,000 entities, which the benchmark's own
// time includes and the counters leave out.
BENCHMARK(BM_RemoveInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GetEntityByAttr(benchmark::State& state) {
    World world;
    // Has to come before the tables are read below, since the entities are made from the loaded
    // rows.
    CategoryManager::Instance()->LoadInstances("hall");
    EntityManager* manager = EntityManager::Instance();
    std::vector<Util::Guid> guids;
    for (int c = 0; c < kCategories; c++) {
        const std::string name = "C" + std::to_string(c);
        const Ptr<Db::ValueTable> table =
            CategoryManager::Instance()->GetCategory(name.c_str()).instanceDataset->GetValueTable();
        for (int r = 0; r < table->GetNumRows(); r++) {
            // Each entity is bound to one row of its category's table, and its guid is noted so
            // that every key looked up belongs to an attached entity.
            manager->AttachEntity(FactoryManager::Instance()->CreateEntityByCategory(name.c_str(), table, r, false));
            guids.push_back(table->GetGuid(Attr::Guid, r));
        }
    }
    double subject = 0.0;
    double baseline = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        const Attr::Attribute key(Attr::Guid, guids[next]);
        // 7919 shares no factor with 10,000, so the steps 0, 7919, 5838 and so on visit every guid
        // once before one repeats. Over such a cycle the scan walks about half the entities on
        // average.
        next = (next + 7919) % guids.size();
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(manager->GetEntityByAttr(key, false).Get());
        subject += Seconds(start);
        start = Clock::now();
        Game::Entity* found = nullptr;
        for (const Ptr<Game::Entity>& entity : manager->GetEntities()) {
            if (entity->GetGuid(Attr::Guid) == key.GetGuid()) {
                found = entity.Get();
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        baseline += Seconds(start);
    }
    state.counters["us_per_lookup"] = subject * 1e6 / static_cast<double>(state.iterations());
    state.counters["us_per_scan"] = baseline * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_GetEntityByAttr)->Unit(benchmark::kMicrosecond);

void BM_CreateFromBlueprint(benchmark::State& state) {
    World world;
    FactoryManager* factory = FactoryManager::Instance();
    Core::Factory* classes = Core::Factory::Instance();
    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    double subject = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        std::vector<Ptr<Game::Entity>> made;
        // Room for both sides' 2,000 pointers, so no push_back reallocates inside a timed span.
        made.reserve(kCreated * 2);
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCreated; i++) {
            made.push_back(factory->CreateEntityByCategory("Three", table, i, false));
        }
        subject += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kCreated; i++) {
            // The cast is unchecked: the class named in the string must be of the type cast to.
            // The steps below give the entity the same table, row, category and property order as
            // the blueprint.
            Ptr<Game::Entity> entity = static_cast<Game::Entity*>(classes->Create("Game::Entity"));
            entity->SetValueTable(table);
            entity->SetRow(i);
            entity->SetCategory("Three");
            entity->AttachProperty(static_cast<Game::Property*>(classes->Create("GameBench::BusyProperty")));
            entity->AttachProperty(static_cast<Game::Property*>(classes->Create("GameBench::IdleProperty")));
            entity->AttachProperty(static_cast<Game::Property*>(classes->Create("GameBench::IdleProperty")));
            made.push_back(entity);
        }
        baseline += Seconds(start);
        for (const Ptr<Game::Entity>& entity : made) {
            while (!entity->GetProperties().IsEmpty()) {
                // Untimed teardown from the back of the list. The explicit Ptr holds its own
                // reference, so the property outlives its removal from the entity's array.
                entity->RemoveProperty(Ptr<Game::Property>(entity->GetProperties().Back()));
            }
        }
    }
    // Microseconds for one entity made from the blueprint: the total is divided by 1,000 per
    // iteration. The ratio compares the sums directly, since both sides make the same number.
    state.counters["us_per_entity"] = subject * 1e6 / (static_cast<double>(state.iterations()) * kCreated);
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_CreateFromBlueprint)->Unit(benchmark::kMillisecond);

} // namespace GameBench
