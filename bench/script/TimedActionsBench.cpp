#include "db/ValueTable.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "script/Action.h"
#include "support/MallocCount.h"
#include "w2d/W2DGraphicsProperty.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

// RotateWait: 1,000 running "Rotate ... sequence yes" actions, each waiting on
// its entity's graphics property, updated once a frame; ns per action per
// frame and mallocs per frame while they wait, against a plain loop that asks
// the same properties IsSequenceFree for the same keys.

namespace TimedActionsBench {

using Clock = std::chrono::steady_clock;

constexpr int kActions = 1000;

// Entities with a graphics property (no picture) on one table, each with a
// started Rotate that lasts far longer than the benchmark.
struct RotateWorld {
    Ptr<GameTimeSource> clock = GameTimeSource::Create();
    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    std::vector<Ptr<Game::Entity>> entities;
    std::vector<Ptr<Actions::Action>> actions;
    std::vector<W2DGraphicsFeature::W2DGraphicsProperty*> properties;

    RotateWorld() {
        clock->OnActivate();
        table->BeginAddColumns();
        for (const Attr::AttributeDefinition* column : {&Attr::Guid, &Attr::W2DGraphics, &Attr::Transform}) {
            table->AddColumn(*column, false);
        }
        table->EndAddColumns();
        for (int i = 0; i < kActions; i++) {
            const int row = table->AddRow();
            table->SetMatrix44(Attr::Transform, row, Math::matrix44());
            Ptr<Game::Entity> entity = Game::Entity::Create();
            entity->SetCategory("Item");
            entity->SetValueTable(table);
            entity->SetRow(row);
            Ptr<W2DGraphicsFeature::W2DGraphicsProperty> graphics = W2DGraphicsFeature::W2DGraphicsProperty::Create();
            entity->AttachProperty(graphics.Cast<Game::Property>());
            entity->OnActivate();
            Ptr<Actions::Action> rotate = Actions::CreateAction("Rotate time 100000 angle 90 sequence yes");
            rotate->SetEntity(entity);
            rotate->Update();  // sends the turn; from now on it waits
            entities.push_back(entity);
            actions.push_back(rotate);
            properties.push_back(graphics.Get());
        }
    }
    ~RotateWorld() {
        for (const Ptr<Game::Entity>& entity : entities) {
            entity->OnDeactivate();
        }
    }
};

void BM_RotateWait(benchmark::State& state) {
    RotateWorld world;
    uint32_t frame = 0;
    double actionSec = 0.0;
    double baseSec = 0.0;
    long mallocs = 0;
    long waiting = 0;
    Util::Guid other;
    other.Generate();
    for (auto _ : state) {
        world.clock->UpdateTime(1.0 / 60.0, ++frame);
        for (const Ptr<Game::Entity>& entity : world.entities) {
            entity->OnBeginFrame();
        }
        const long before = Bench::MallocCalls();
        const Clock::time_point start = Clock::now();
        for (const Ptr<Actions::Action>& action : world.actions) {
            waiting += action->Update() ? 1 : 0;
        }
        actionSec += std::chrono::duration<double>(Clock::now() - start).count();
        mallocs += Bench::MallocCalls() - before;
        // Baseline: the same question asked of the properties directly.
        const Clock::time_point baseStart = Clock::now();
        int free = 0;
        for (W2DGraphicsFeature::W2DGraphicsProperty* property : world.properties) {
            free += property->IsSequenceFree(other) ? 1 : 0;
        }
        benchmark::DoNotOptimize(free);
        baseSec += std::chrono::duration<double>(Clock::now() - baseStart).count();
    }
    const double updates = static_cast<double>(state.iterations()) * kActions;
    state.counters["ns_per_action"] = actionSec / updates * 1e9;
    state.counters["baseline_ns"] = baseSec / updates * 1e9;
    state.counters["ratio"] = actionSec / baseSec;
    state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["waiting"] = static_cast<double>(waiting) / updates;
}
BENCHMARK(BM_RotateWait)->Unit(benchmark::kMicrosecond);

} // namespace TimedActionsBench
