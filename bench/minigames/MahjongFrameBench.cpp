// The Mahjong game's frame on a board of 49 entities (24 cards, 25
// pictograms) at 60 frames a second, with a pair always open: each pair
// waits its 0.6 s and is then resolved in that frame, a matching one removed
// (eight look-ups by name and their messages), a wrong one turned down; the
// clicks that open the next pair are not timed. Against a raw loop over 49
// plain records testing state and timer, in the same run. Reports
// us_per_frame, its share of the 2 ms frame-time goal (goal: under 2 %), the
// ratio to the raw loop.

#include "game/GameTimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "minigames/Mahjong.h"
#include "minigames/TempLevelWorld.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace MahjongFrameBench {

using Clock = Bench::ThreadCpuClock;

constexpr double kFrameSec = 1.0 / 60.0;
constexpr int kRecords = 49;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int CardGuid(int number) {
    return 100 + number;
}

// The board on "hall": card n at (40 n, 100), its pictogram over it.
struct World : MiniGamesBench::TempLevelWorld {
    World() : TempLevelWorld("mahjongbench", Board(), MahjongGame()) {}

    static std::vector<Entity> Board() {
        std::vector<Entity> board;
        for (int n = 1; n <= 25; n++) {
            const float x = 40.0f * static_cast<float>(n);
            if (n != 13) {
                board.push_back({CardGuid(n), std::to_string(n) + "normal", x, 100.0f, 36.0f, 48.0f, ""});
            }
            board.push_back({200 + n, std::to_string(n) + "pictogram", x, 100.0f, 36.0f, 48.0f, ""});
        }
        return board;
    }
    static Game MahjongGame() {
        std::string cards;
        for (int n = 1; n <= 25; n++) {
            if (n != 13) {
                cards += (cards.empty() ? "" : ";") + TestSupport::NumberedGuidText(CardGuid(n));
            }
        }
        return {"hall_mahjong", "mahjong", "running", cards, ""};
    }
};

// The raw loop's record of a card.
struct PlainCard {
    bool pending;
    float timer;
};

void Click(const Ptr<Mahjong>& game, int number) {
    Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
    click->guid = TestSupport::NumberedGuid(CardGuid(number));
    game->HandleMessage(click.Cast<Messaging::Message>());
}

void BM_MahjongFrame(benchmark::State& state) {
    World world;
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    const Ptr<W2D::W2DStage> stage = server->CreateStage("worldstage");
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<Mahjong> game = Mahjong::Create();
    world.SetupFromRow(game.Cast<MiniGame>());
    game->OnLoaded();
    game->Start();
    // A pair, then a wrong pair of the same first card, over and over.
    const int turns[2][2] = {{22, 4}, {22, 6}};
    std::vector<PlainCard> plain(kRecords, PlainCard{false, 0.0f});
    double subject = 0.0;
    double baseline = 0.0;
    long frames = 0;
    long played = 0;
    uint32_t frameId = 1;
    int turn = 0;
    // One pass is one turn: the clicks opening the pair (not timed), then
    // its frames up to and with the one resolving it, timed as one block so
    // that the clock's own cost is spread over them; the raw loop runs the
    // same number of frames.
    for (auto _ : state) {
        game->OnEnter();
        while (!stage->GetEntities().IsEmpty()) {
            stage->RemoveEntity(Ptr<W2D::W2DEntity>(stage->GetEntities().Back()));
        }
        Click(game, turns[turn][0]);
        Click(game, turns[turn][1]);
        turn ^= 1;
        const uint32_t first = frameId;
        Clock::time_point start = Clock::now();
        while (game->IsBusy()) {
            time->UpdateTime(kFrameSec, frameId++);
            game->OnFrame();
        }
        subject += Seconds(start);
        const uint32_t turnFrames = frameId - first;
        plain[0].pending = plain[1].pending = true;
        start = Clock::now();
        for (uint32_t f = 0; f < turnFrames; f++) {
            for (PlainCard& card : plain) {
                if (card.pending) {
                    card.timer += static_cast<float>(kFrameSec);
                    if (card.timer > Mahjong::kResolveDelaySec) {
                        card.timer = 0.0f;
                        card.pending = false;
                    }
                }
            }
            benchmark::DoNotOptimize(plain.data());
        }
        baseline += Seconds(start);
        frames += turnFrames;
        played++;
    }
    if (game->GetState() != MiniGame::Running) {
        state.SkipWithError("the game finished");
    }
    while (!stage->GetEntities().IsEmpty()) {
        stage->RemoveEntity(Ptr<W2D::W2DEntity>(stage->GetEntities().Back()));
    }
    game->Stop();
    MiniGamesBench::ReportFrames(state, subject, baseline, frames);
    state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(played);
}
BENCHMARK(BM_MahjongFrame)->Unit(benchmark::kMicrosecond);

} // namespace MahjongFrameBench
