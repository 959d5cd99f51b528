// The painting's start with its 61 entities among 500 level entities: the 20
// pieces laid on their hot spots, each move followed by a search for the hot
// spot under the mouse (every enabled entity, then every disabled but visible
// one, through the rectangle and the click mask) - against the same 20 scans
// over 500 plain records with the same mask bytes, in one run. Reports
// us_per_start, its share of one 16.7 ms frame (goal: within one frame) and
// the ratio to the plain scans.

#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "io/AssignRegistry.h"
#include "managers/MaskManager.h"
#include "minigames/Painting.h"
#include "minigames/TempLevelWorld.h"
#include "platform/gfx/ImageCodec.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"
#include "wmdl/ModelList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace PaintingStartBench {

using Clock = Bench::ThreadCpuClock;
using MiniGamesBench::Blob;
using MiniGamesBench::Exec;
using MiniGamesBench::TransformBlob;

constexpr int kEntities = 500;
constexpr int kSpotSide = 90;
constexpr double kFrameUs = 16700.0;
constexpr const char* kSpotMask = "bench/spot";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One level entity as the plain scans see it.
struct PlainEntity {
    std::string name;
    float x, y, z, w, h;
    bool enabled, visible, masked;
};

// Hot spot r_c at (100 c, 100 r), 90 x 90 at depth 100 with the round click
// mask; the pieces (without a place yet), their "_placed" images and
// "complete"; then 439 other things of 40 x 40 over the screen.
std::vector<PlainEntity> LevelEntities() {
    std::vector<PlainEntity> entities;
    for (int r = 1; r <= Painting::kRows; r++) {
        for (int c = 1; c <= Painting::kColumns; c++) {
            const std::string piece = std::to_string(r) + "_" + std::to_string(c);
            entities.push_back({"hotspot_" + piece, 100.0f * c, 100.0f * r, 100.0f, kSpotSide, kSpotSide, true, true, true});
            entities.push_back({piece, 0.0f, 0.0f, -2000000.0f, kSpotSide, kSpotSide, true, true, false});
            entities.push_back({piece + "_placed", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, false, false});
        }
    }
    entities.push_back({"complete", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, false, false});
    for (int i = static_cast<int>(entities.size()); i < kEntities; i++) {
        entities.push_back({"thing_" + std::to_string(i), static_cast<float>((i * 37) % 984),
                            static_cast<float>((i * 53) % 728), 10.0f, 40.0f, 40.0f, i % 3 != 0, true, false});
    }
    return entities;
}

void FillLevel(sqlite3* db) {
    int guid = 1000;
    for (const PlainEntity& e : LevelEntities()) {
        const float size[4] = {e.w, e.h, 0.0f, 0.0f};
        Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(guid++) + ", '" + e.name +
                     "', " + TransformBlob(e.x, e.y, e.z) + ", " + std::to_string(e.enabled ? 1 : 0) + ", " +
                     std::to_string(e.visible ? 1 : 0) + ", " + Blob(size, 4) + ", '" + (e.masked ? kSpotMask : "") +
                     "')");
    }
    Exec(db, "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(1) +
                 ", 'painting', 'notstandart', 'running', 'hall', '', '', '', '')");
}

// The hot spots' click mask: a round spot in a 90 x 90 grey picture, and the
// model that cuts it out, below "tex:" and "wmdl:" of the folder.
void WriteSpotMask(const std::string& folder) {
    std::filesystem::create_directories(folder + "/tex/bench");
    std::filesystem::create_directories(folder + "/wmdl/bench");
    Platform::Gfx::PngSamples png;
    png.width = kSpotSide;
    png.height = kSpotSide;
    png.rowBytes = kSpotSide;
    png.rows.assign(static_cast<size_t>(kSpotSide) * kSpotSide, 0);
    const int centre = kSpotSide / 2;
    for (int y = 0; y < kSpotSide; y++) {
        for (int x = 0; x < kSpotSide; x++) {
            if ((x - centre) * (x - centre) + (y - centre) * (y - centre) < 40 * 40) {
                png.rows[static_cast<size_t>(y) * kSpotSide + x] = 255;
            }
        }
    }
    std::vector<uint8_t> bytes;
    Platform::Gfx::ImageCodec::EncodePng(png, bytes);
    std::ofstream(folder + "/tex/bench/spot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Wmdl::ModelSource model;
    model.name = kSpotMask;
    model.texture = kSpotMask;
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; i++) {
        model.uvs[i][0] = corners[i][0];
        model.uvs[i][1] = corners[i][1];
        model.points[i][0] = corners[i][0] * kSpotSide;
        model.points[i][1] = corners[i][1] * kSpotSide;
    }
    std::ofstream(folder + "/wmdl/bench/spot.wmdl", std::ios::binary) << Wmdl::WriteModel(model);
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("tex", ("file:///" + folder + "/tex").c_str()));
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder + "/wmdl").c_str()));
}

// The plain scan, as the game's finder scans: every record under the mouse,
// the enabled ones first, then the disabled but visible ones; of those the
// first hot spot.
int PlainHotspotUnder(const std::vector<PlainEntity>& entities, float mx, float my, const uint8_t* mask, int maskWidth,
                      int maskSize, std::vector<int>& under) {
    under.clear();
    for (int pass = 0; pass < 2; pass++) {
        for (size_t i = 0; i < entities.size(); i++) {
            const PlainEntity& e = entities[i];
            if (pass == 0 ? !e.enabled : (e.enabled || !e.visible)) {
                continue;
            }
            if (e.z < -1000000.0f || !(e.w > 0.0f) || !(e.h > 0.0f)) {
                continue;
            }
            if (!(e.x <= mx && mx < e.x + e.w && e.y <= my && my < e.y + e.h)) {
                continue;
            }
            if (e.masked) {
                const int64_t index = std::min<int64_t>(
                    static_cast<int64_t>(maskWidth) * static_cast<int64_t>(my - e.y) + static_cast<int64_t>(mx - e.x),
                    maskSize - 1);
                if (mask[index] == 0) {
                    continue;
                }
            }
            under.push_back(static_cast<int>(i));
        }
    }
    for (const int i : under) {
        if (entities[static_cast<size_t>(i)].name.compare(0, 8, "hotspot_") == 0) {
            return i;
        }
    }
    return -1;
}

void BM_PaintingStart(benchmark::State& state) {
    MiniGamesBench::TempLevelWorld world("paintingbench",
                                         "Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Transform BLOB, "
                                         "W2DEnabled INTEGER, W2DVisible INTEGER, W2DInputSize BLOB, "
                                         "W2DInputClickMask TEXT",
                                         FillLevel);
    WriteSpotMask(world.Folder());
    Ptr<MaskManager> masks = MaskManager::Create();
    masks->LoadMask(kSpotMask);
    const MaskManager::Mask* mask = masks->GetClickMask(kSpotMask);
    if (mask == nullptr) {
        std::abort();
    }
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    // The mouse on the middle of hot spot 2_3, as when the player has just
    // opened the painting there.
    const float mx = 345.0f;
    const float my = 245.0f;
    input->BeginFrame();
    Input::InputEvent move(Input::InputEvent::MouseMove);
    move.SetPixelPosition(Math::float2(mx, my));
    input->PutEvent(move);

    Ptr<Painting> game = Painting::Create();
    world.SetupFromRow(game.Cast<MiniGame>());
    game->OnLoaded();
    // The plain records stand where the start lays the pieces.
    std::vector<PlainEntity> plain = LevelEntities();
    for (PlainEntity& e : plain) {
        const int index = game->GetPlacement().FindIndex(Util::String(e.name.c_str()));
        if (index != -1) {
            const Util::String spot = game->GetPlacement().ValueAtIndex(index);
            const int r = spot[8] - '0';
            const int c = spot[10] - '0';
            e.x = 100.0f * c;
            e.y = 100.0f * r;
            e.z = Painting::kPieceDepth;
        }
    }

    double subject = 0.0;
    double baseline = 0.0;
    long starts = 0;
    int sink = 0;
    std::vector<int> under;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game->Start();
        subject += Seconds(start);
        start = Clock::now();
        for (int scan = 0; scan < Painting::kPieces; scan++) {
            sink += PlainHotspotUnder(plain, mx, my, mask->pixels.get(), mask->width, mask->size, under);
        }
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        starts++;
    }
    if (game->GetPlacedCount() != 0) {
        std::abort();  // the default placement has no piece on its own spot
    }
    game->Stop();
    masks->ClearMasks();
    input->Close();
    const double usPerStart = subject * 1e6 / static_cast<double>(starts);
    state.counters["us_per_start"] = usPerStart;
    state.counters["share_of_frame_percent"] = usPerStart * 100.0 / kFrameUs;
    state.counters["plain_us"] = baseline * 1e6 / static_cast<double>(starts);
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_PaintingStart)->Unit(benchmark::kMicrosecond);

} // namespace PaintingStartBench
