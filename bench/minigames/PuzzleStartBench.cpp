// The sliding-blocks puzzle's start on the demo's picture (the study desk's
// "study_desk/puzzle", written by our model writer from the demo's model
// list): the synchronous model load, the 16 labels with their help numbers
// and the shuffle - against reading the same model file with raw reads, in
// one run. Reports us_per_start, its share of one 16.7 ms frame (goal: the
// whole start within one frame) and the ratio to the raw reads.

#include "io/AssignRegistry.h"
#include "managers/ConfigManager.h"
#include "minigames/PuzzleBlocks.h"
#include "minigames/TempLevelWorld.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "wmdl/ModelList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PuzzleStartBench {

using Clock = Bench::ThreadCpuClock;
using MiniGamesBench::Exec;

constexpr int kOtherEntities = 50;
constexpr double kFrameUs = 16700.0;
constexpr const char* kPicture = "study_desk/puzzle";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The "template" entity naming the demo's picture among other things of the desk.
void FillLevel(sqlite3* db) {
    Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(1000) + ", 'template', '" +
                 kPicture + "', 1, 1)");
    for (int i = 1; i <= kOtherEntities; i++) {
        Exec(db, "INSERT INTO _Instance_P VALUES ('hall', " + TestSupport::NumberedGuidSql(1000 + i) + ", 'thing_" +
                     std::to_string(i) + "', 'things/t" + std::to_string(i) + "', 1, 1)");
    }
    Exec(db, "INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(1) +
                 ", 'PuzzleBlocks', 'notstandart', 'notstarted', 'hall', '', '', '', '')");
}

// The demo's picture model below "wmdl:" of the folder; its path.
std::string WriteDemoPicture(const std::string& folder) {
    std::ifstream list(std::string(CORVANE_BENCH_DEMO_DATA) + "/models/puzzle.models");
    const std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    std::vector<Wmdl::ModelSource> models;
    std::string error;
    if (!Wmdl::ParseModelList(text, "puzzle.models", models, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    for (const Wmdl::ModelSource& model : models) {
        if (model.name == kPicture) {
            std::filesystem::create_directories(folder + "/wmdl/study_desk");
            const std::string path = folder + "/wmdl/" + kPicture + ".wmdl";
            std::ofstream(path, std::ios::binary) << Wmdl::WriteModel(model);
            IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder + "/wmdl").c_str()));
            return path;
        }
    }
    std::abort();
}

void BM_PuzzleStart(benchmark::State& state) {
    MiniGamesBench::TempLevelWorld world("puzzlebench",
                                         "Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, W2DGraphics TEXT, "
                                         "W2DVisible INTEGER, W2DEnabled INTEGER",
                                         FillLevel);
    const std::string path = WriteDemoPicture(world.Folder());
    UIElementFactory::RegisterElementClasses();
    Ptr<UIManager> ui = UIManager::Create();
    ui->Open();
    // The default board: 4 x 4, the last block left out, 25 shuffle moves.
    Ptr<ConfigManager> config = ConfigManager::Create();
    config->SetInt("puzzleblocks", "cols", 4, false);
    config->SetInt("puzzleblocks", "rows", 4, false);
    config->SetInt("puzzleblocks", "emptypart", 15, false);
    config->SetInt("puzzleblocks", "shuffles", 25, false);
    config->SetBool("puzzleblocks", "starthelptextvisible", true, false);
    Ptr<PuzzleBlocks> game = PuzzleBlocks::Create();
    world.SetupFromRow(game.Cast<MiniGame>());

    double subject = 0.0;
    double baseline = 0.0;
    long starts = 0;
    size_t sink = 0;
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game->Start();
        subject += Seconds(start);
        start = Clock::now();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            std::abort();
        }
        size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            sink += got + static_cast<unsigned char>(buffer[0]);
        }
        std::fclose(file);
        benchmark::DoNotOptimize(sink);
        baseline += Seconds(start);
        starts++;
    }
    if (game->GetBlocks().Size() != 16) {
        std::abort();
    }
    game->Stop();
    ui->Close();
    const double usPerStart = subject * 1e6 / static_cast<double>(starts);
    state.counters["us_per_start"] = usPerStart;
    state.counters["share_of_frame_percent"] = usPerStart * 100.0 / kFrameUs;
    state.counters["raw_read_us"] = baseline * 1e6 / static_cast<double>(starts);
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_PuzzleStart)->Unit(benchmark::kMicrosecond);

} // namespace PuzzleStartBench
