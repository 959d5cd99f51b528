// The magic-dust game's frame with ten motes, five of them caught and riding
// with the item, and a click in every frame that tests the free ones under
// the item, against a raw loop moving, bouncing and testing ten plain mote
// records in the same run. Reports us_per_frame, its share of the 2 ms
// frame-time goal (goal: under 2 %) and the ratio to the raw loop.

#include "game/GameTimeSource.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "minigames/MagicDust.h"
#include "minigames/TempLevelWorld.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace MagicDustBench {

using Clock = Bench::ThreadCpuClock;

constexpr int kCaught = 5;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kArea[4] = {100.0f, 100.0f, 600.0f, 400.0f};
constexpr float kMouse = 900.0f;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ten motes spread over the area, the area and the item, on the shared temp level.
std::vector<MiniGamesBench::TempLevelWorld::Entity> Level() {
    std::vector<MiniGamesBench::TempLevelWorld::Entity> entities;
    for (int i = 0; i < MagicDust::kMotes; i++) {
        entities.push_back({100 + i, "magic_dust_" + std::to_string(i), 150.0f + 50.0f * static_cast<float>(i),
                            150.0f + 30.0f * static_cast<float>(i), 10.0f, 10.0f, ""});
    }
    entities.push_back({200, "magicdust_area", kArea[0], kArea[1], kArea[2], kArea[3], ""});
    entities.push_back({201, "magicdust_item", 0.0f, 0.0f, 40.0f, 40.0f, ""});
    return entities;
}

// The raw loop's mote.
struct PlainMote {
    float vx, vy, x, y;
    bool caught;
};

void Click(const Ptr<Input::InputServer>& input) {
    input->BeginFrame();
    for (const auto type : {Input::InputEvent::MouseButtonUp, Input::InputEvent::MouseButtonDown}) {
        Input::InputEvent event(type);
        event.SetMouseButton(0);
        event.SetPixelPosition(Math::float2(kMouse, kMouse));
        input->PutEvent(event);
    }
}

void BM_MagicDustFrame(benchmark::State& state) {
    MiniGamesBench::TempLevelWorld world(
        "magicdustbench", Level(), {"magicDust", "default", "running", TestSupport::NumberedGuidText(201), ""});
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Ptr<W2DInputManager> picker = W2DInputManager::Create();
    Ptr<GameTimeSource> clock = GameTimeSource::Create();
    Ptr<MagicDust> game = MagicDust::Create();
    world.SetupFromRow(game.Cast<MiniGame>());
    // Without a play screen the game has no bar: the frame is the motes' work.
    game->Start();
    std::vector<PlainMote> plain;
    for (int i = 0; i < game->GetMotes().Size(); i++) {
        MagicDust::Mote& mote = game->GetMotes()[i];
        mote.caught = i < kCaught;
        plain.push_back({mote.vx, mote.vy, mote.x, mote.y, mote.caught});
    }
    if (plain.size() != static_cast<size_t>(MagicDust::kMotes)) {
        std::abort();
    }
    double subject = 0.0;
    double baseline = 0.0;
    long frames = 0;
    float sink = 0.0f;
    uint32_t frameId = 0;
    for (auto _ : state) {
        clock->UpdateTime(kDt, ++frameId);
        Click(input);
        Clock::time_point start = Clock::now();
        game->OnFrame();
        subject += Seconds(start);
        start = Clock::now();
        // The same work on plain records: move, bounce or follow, then the
        // catch test of the free ones.
        for (PlainMote& mote : plain) {
            mote.x += mote.vx * kDt;
            mote.y += mote.vy * kDt;
            if (!mote.caught) {
                if (mote.x < kArea[0]) {
                    mote.x = kArea[0];
                    mote.vx = -mote.vx;
                }
                if (mote.y < kArea[1]) {
                    mote.y = kArea[1];
                    mote.vy = -mote.vy;
                }
                if (mote.x > kArea[0] + kArea[2]) {
                    mote.x = kArea[0] + kArea[2];
                    mote.vx = -mote.vx;
                }
                if (mote.y > kArea[1] + kArea[3]) {
                    mote.y = kArea[1] + kArea[3];
                    mote.vy = -mote.vy;
                }
                sink += MagicDust::IsUnder(Math::float2(mote.x, mote.y), Math::float2(kMouse, kMouse),
                                           Math::float2(40.0f, 40.0f))
                            ? 1.0f
                            : 0.0f;
            } else if (std::fabs(mote.x - 20.0f) + std::fabs(mote.y - 20.0f) > 20.0f) {
                mote.vx = -mote.vx;
                mote.vy = -mote.vy;
            }
            sink += mote.x + mote.y;
        }
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        frames++;
    }
    if (game->GetProgress() != 0.0f) {
        // A free mote reached the mouse: the frames no longer measure five caught.
        std::abort();
    }
    input->Close();
    MiniGamesBench::ReportFrames(state, subject, baseline, frames);
}
BENCHMARK(BM_MagicDustFrame)->Unit(benchmark::kMicrosecond);

} // namespace MagicDustBench
