// The invisible-items game's frame with 20 items on a level of 200 entities:
// two picks at the mouse, a look-up of every item by its Guid, a colour and a
// visibility message to each, against a raw loop computing the same distances
// and alphas over 20 plain records in the same run. Reports us_per_frame, its
// share of the 2 ms frame-time goal (goal: under 5 %) and the ratio to the
// raw loop.

#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "minigames/InvisibleItems.h"
#include "minigames/TempLevelWorld.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace InvisibleItemsBench {

using Clock = Bench::ThreadCpuClock;

constexpr int kEntities = 200;
constexpr int kItems = 20;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

float ItemX(int r) {
    return static_cast<float>((r * 37) % 924);
}

float ItemY(int r) {
    return static_cast<float>((r * 53) % 668);
}

// The level "hall" with 200 entities, 40 x 40 each; the first 20 are the game's items.
struct World : MiniGamesBench::TempLevelWorld {
    World() : TempLevelWorld("invisiblebench", Entities(), ThingsGame()) {}

    static std::vector<Entity> Entities() {
        std::vector<Entity> entities;
        for (int r = 0; r < kEntities; r++) {
            entities.push_back({1000 + r, "n" + std::to_string(r), ItemX(r), ItemY(r), 40.0f, 40.0f, ""});
        }
        return entities;
    }
    static Game ThingsGame() {
        std::string items;
        for (int r = 0; r < kItems; r++) {
            items += (items.empty() ? "" : ";") + TestSupport::NumberedGuidText(1000 + r);
        }
        return {"things", "invisibleitems", "running", items, ""};
    }
};

// The raw loop's record of an item.
struct PlainItem {
    float x, y, w, h;
    bool enabled;
};

void BM_InvisibleItemsFrame(benchmark::State& state) {
    World world;
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Ptr<W2DInputManager> picker = W2DInputManager::Create();
    Ptr<InvisibleItems> game = InvisibleItems::Create();
    world.SetupFromRow(game.Cast<MiniGame>());
    std::vector<PlainItem> plain;
    for (int r = 0; r < kItems; r++) {
        plain.push_back({ItemX(r), ItemY(r), 40.0f, 40.0f, true});
    }
    double subject = 0.0;
    double baseline = 0.0;
    long frames = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game->OnFrame();
        subject += Seconds(start);
        start = Clock::now();
        // The same work on plain records: nearest distance, alpha per item.
        const float mx = 0.0f;
        const float my = 0.0f;
        float nearest = 200.0f;
        for (const PlainItem& item : plain) {
            if (!item.enabled) {
                continue;
            }
            const float dx = mx - (item.x + item.w / 2.0f);
            const float dy = my - (item.y + item.h / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            nearest = d < nearest ? d : nearest;
            sink += InvisibleItems::AlphaAt(d);
        }
        sink += static_cast<float>(InvisibleItems::RadarLevel(10, nearest, 200.0f));
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        frames++;
    }
    input->Close();
    MiniGamesBench::ReportFrames(state, subject, baseline, frames);
}
BENCHMARK(BM_InvisibleItemsFrame)->Unit(benchmark::kMicrosecond);

} // namespace InvisibleItemsBench
