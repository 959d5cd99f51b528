// The whole program headless with the play-through's fixed-step clock: each
// demo level's switch (the menu to the hall, the hall to the study, the study
// to its desk and to the garden, the garden to the credits), from the request
// (the loading screen's "Load" at that frame's end) to the end of the new
// level's first frame in view, whose textures must be in the device by then:
// wall time as a ratio to the 100 ms level-switch goal, and wall time and
// main-thread CPU as ratios to the plain baseline, a decode of the level's
// pictures (each JPEG and PNG of its texture folder, read and decoded; the
// fastest of three, as the first one's figure swings with how much fresh
// memory it faults in) in the same run (goal: at most 2). Also in the same
// run, the same level loaded directly (the old world saved and cleared, the
// level's databases, models, masks and textures loaded by the loaders, no
// screens): unlike the switch, which is the first save of a new game, this
// save finds the world's tables as the game writes them (direct_load_ms and
// its main-thread CPU, direct_load_cpu_ms). switch_compiles and
// direct_load_compiles count the statements each compiled: the switch is the
// world's first, the direct load finds them compiled.
//
// The switch counts the frames up to the renderer's report that the level is
// ready, and the first frame in view (first_frame_ms, first_frame_cpu_ms);
// the frames between, in which the loading screen stays up for its close
// delay (1.5 s of game time) drawing only its picture, are waiting, not the
// switch's work: close_wait_ms and close_frames. Where the wall clock goes:
// waited_ms is the frames before the one that leaves the old level (the
// request's frame, which asks for the loading screen at its end, and two more
// drawn with it up: the switch's own wait); switch_unwaited_ms is the switch
// without them, with its ratio to the decode. teardown_frame_ms is the third
// frame the switch waits for, at whose end the old level is saved and left
// and the new one set up; switch_frames counts the frames up to the report.
// Frames run unpaced (the stepped clock), so each costs its own work and
// drawing.
#include "app/CorvaneGameApplication.h"
#include "app/GameApplication.h"
#include "coreui/Win360CoreUIRenderer.h"
#include "db/DbServer.h"
#include "db/Sqlite3Database.h"
#include "support/ProgramEnvironment.h"
#include "game/BaseGameFeatureUnit.h"
#include "platform/gfx/ImageCodec.h"
#include "support/ThreadCpuClock.h"
#include "ui/LoadFinished.h"
#include "views/BaseLoadingView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using LevelSwitchClock = std::chrono::steady_clock;

constexpr double kLevelSwitchGoalMs = 100.0;
constexpr int kLevelSwitchFrameLimit = 2000;

void LevelSwitchEnvironment() {
    BenchSupport::SetUpProgramEnvironment("corvane-level-switch-bench");
}

double LevelSwitchMs(LevelSwitchClock::time_point from) {
    return std::chrono::duration<double, std::milli>(LevelSwitchClock::now() - from).count();
}

double LevelSwitchCpuMs(Bench::ThreadCpuClock::time_point from) {
    return std::chrono::duration<double, std::milli>(Bench::ThreadCpuClock::now() - from).count();
}

// The statements the world has compiled since it opened.
int64_t LevelSwitchCompiles() {
    const Ptr<Db::Database>& world = Db::DbServer::Instance()->GetGameDatabase();
    return world.IsValid() ? static_cast<Db::Sqlite3Database*>(world.Get())->GetNumCompiles() : 0;
}

// The plain baseline: every JPEG and PNG of the level's texture folder read
// and decoded once (a PNG beside a JPEG as its gray mask), wall and CPU ms.
void LevelSwitchDecode(const std::string& level, double& wallMs, double& cpuMs) {
    namespace Gfx = Platform::Gfx;
    const fs::path folder = fs::path(std::getenv("CORVANE_HOME")) / "export_win32/textures/levels" / level;
    std::vector<fs::path> files;
    std::error_code none;  // a level without pictures of its own (the credits) decodes nothing
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, none)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".jpg" || extension == ".png") {
            files.push_back(entry.path());
        }
    }
    const LevelSwitchClock::time_point wall = LevelSwitchClock::now();
    const Bench::ThreadCpuClock::time_point cpu = Bench::ThreadCpuClock::now();
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        fs::path jpeg = file;
        if (file.extension() == ".png" && fs::exists(jpeg.replace_extension(".jpg"))) {
            Gfx::GrayImage mask;
            Gfx::ImageCodec::DecodeGrayPng(bytes.data(), bytes.size(), 16384, 16384, mask);
            benchmark::DoNotOptimize(mask.samples.data());
        } else {
            Gfx::DecodedImage image;
            Gfx::ImageCodec::Decode(bytes.data(), bytes.size(), image);
            benchmark::DoNotOptimize(image.pixels.data());
        }
    }
    wallMs = LevelSwitchMs(wall);
    cpuMs = LevelSwitchCpuMs(cpu);
}

// The loading view's message reports the new level on screen.
bool LevelSwitchReported() {
    InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance();
    ViewContainer* view = interfaces != nullptr ? interfaces->GetView(InterfaceManagerBase::Loading) : nullptr;
    if (view == nullptr || !view->IsA(BaseLoadingView::RTTI)) {
        return false;
    }
    const Ptr<CoreUI::LoadFinished>& message = static_cast<BaseLoadingView*>(view)->GetLoadFinished();
    return !message.IsValid() || message->GetFinished();
}

void BM_LevelSwitch(benchmark::State& state, const char* from, const char* to) {
    LevelSwitchEnvironment();
    double switchMs = -1.0;
    double switchCpuMs = -1.0;
    double firstFrameMs = -1.0;
    double firstFrameCpuMs = -1.0;
    double closeWaitMs = -1.0;
    double closeWaitCpuMs = -1.0;
    int closeFrames = 0;
    double decodeMs = -1.0;
    double decodeCpuMs = -1.0;
    double decodeFirstMs = -1.0;
    double directMs = -1.0;
    double directCpuMs = -1.0;
    double waitedMs = -1.0;
    double teardownMs = -1.0;
    int switchFrames = 0;
    int64_t switchCompiles = 0;
    int64_t directCompiles = 0;
    for (auto _ : state) {
        CorvaneGameApplication app;
        if (!BenchSupport::OpenSteppedProgram(state, app, from)) {
            return;
        }
        enum class Step { StartUp, Switching, Showing, Done } step = Step::StartUp;
        int frame = 0;
        int settled = 0;
        LevelSwitchClock::time_point start;
        LevelSwitchClock::time_point frameStart;
        LevelSwitchClock::time_point reported;
        Bench::ThreadCpuClock::time_point startCpu;
        Bench::ThreadCpuClock::time_point frameStartCpu;
        Bench::ThreadCpuClock::time_point reportedCpu;
        bool leftOldLevel = false;
        // The callback runs once a frame, after the frame's drawing.
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance();
            const bool loadScreen = InterfaceManagerBase::Instance()->IsLoadScreenActive();
            if (step == Step::StartUp && !loadScreen && ++settled > 5) {
                unit->SetNextLevel(to);
                switchCompiles = LevelSwitchCompiles();
                start = LevelSwitchClock::now();
                startCpu = Bench::ThreadCpuClock::now();
                frameStart = start;
                waitedMs = 0.0;
                switchFrames = 0;
                closeFrames = 0;
                leftOldLevel = false;
                step = Step::Switching;
            } else if (step == Step::Switching) {
                const double frameMs = LevelSwitchMs(frameStart);
                frameStart = LevelSwitchClock::now();
                ++switchFrames;
                if (!leftOldLevel && unit->GetNextLevel().IsEmpty()) {
                    leftOldLevel = true;
                    teardownMs = frameMs;
                } else if (!leftOldLevel) {
                    waitedMs += frameMs;
                }
                if (unit->GetNextLevel().IsEmpty() && LevelSwitchReported()) {
                    reported = LevelSwitchClock::now();
                    reportedCpu = Bench::ThreadCpuClock::now();
                    frameStart = reported;
                    frameStartCpu = reportedCpu;
                    step = Step::Showing;
                }
            } else if (step == Step::Showing && Win360CoreUIRenderer::Instance()->IsScreenCovered()) {
                // The loading screen's close delay: its picture alone.
                frameStart = LevelSwitchClock::now();
                frameStartCpu = Bench::ThreadCpuClock::now();
                ++closeFrames;
            } else if (step == Step::Showing) {
                firstFrameMs = LevelSwitchMs(frameStart);
                firstFrameCpuMs = LevelSwitchCpuMs(frameStartCpu);
                closeWaitMs = std::chrono::duration<double, std::milli>(frameStart - reported).count();
                closeWaitCpuMs = std::chrono::duration<double, std::milli>(frameStartCpu - reportedCpu).count();
                switchMs = std::chrono::duration<double, std::milli>(reported - start).count() + firstFrameMs;
                switchCpuMs = std::chrono::duration<double, std::milli>(reportedCpu - startCpu).count() + firstFrameCpuMs;
                switchCompiles = LevelSwitchCompiles() - switchCompiles;
                for (int i = 0; i < 3; ++i) {
                    double wallMs = 0.0;
                    double cpuMs = 0.0;
                    LevelSwitchDecode(to, wallMs, cpuMs);
                    decodeFirstMs = i == 0 ? wallMs : decodeFirstMs;
                    decodeMs = i == 0 ? wallMs : std::min(decodeMs, wallMs);
                    decodeCpuMs = i == 0 ? cpuMs : std::min(decodeCpuMs, cpuMs);
                }
                // The same level again, straight through the loaders.
                directCompiles = LevelSwitchCompiles();
                const LevelSwitchClock::time_point direct = LevelSwitchClock::now();
                const Bench::ThreadCpuClock::time_point directCpu = Bench::ThreadCpuClock::now();
                unit->CleanupWorld();
                unit->SetCurrentLevel(to);
                unit->SetupWorldFromCurrentLevel();
                directMs = LevelSwitchMs(direct);
                directCpuMs = LevelSwitchCpuMs(directCpu);
                directCompiles = LevelSwitchCompiles() - directCompiles;
                step = Step::Done;
            }
            if (step == Step::Done || ++frame == kLevelSwitchFrameLimit) {
                app.RequestState("Exit");
            }
        });
        BenchSupport::RunSteppedProgram(app);
    }
    if (switchMs < 0.0) {
        state.SkipWithError("the switch never reported or never showed the level");
        return;
    }
    state.counters["switch_ms"] = switchMs;
    state.counters["switch_cpu_ms"] = switchCpuMs;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["first_frame_cpu_ms"] = firstFrameCpuMs;
    state.counters["close_wait_ms"] = closeWaitMs;
    state.counters["close_wait_cpu_ms"] = closeWaitCpuMs;
    state.counters["close_frames"] = closeFrames;
    state.counters["decode_ms"] = decodeMs;
    state.counters["decode_cpu_ms"] = decodeCpuMs;
    state.counters["decode_first_ms"] = decodeFirstMs;
    state.counters["direct_load_ms"] = directMs;
    state.counters["direct_load_cpu_ms"] = directCpuMs;
    state.counters["ratio_to_goal"] = switchMs / kLevelSwitchGoalMs;
    state.counters["ratio_to_decode"] = decodeMs > 0.0 ? switchMs / decodeMs : 0.0;
    state.counters["cpu_ratio_to_decode"] = decodeCpuMs > 0.0 ? switchCpuMs / decodeCpuMs : 0.0;
    state.counters["ratio_to_direct"] = directMs > 0.0 ? switchMs / directMs : 0.0;
    state.counters["waited_ms"] = waitedMs;
    state.counters["switch_unwaited_ms"] = switchMs - waitedMs;
    state.counters["unwaited_ratio_to_decode"] = decodeMs > 0.0 ? (switchMs - waitedMs) / decodeMs : 0.0;
    state.counters["teardown_frame_ms"] = teardownMs;
    state.counters["switch_frames"] = switchFrames;
    state.counters["switch_compiles"] = static_cast<double>(switchCompiles);
    state.counters["direct_load_compiles"] = static_cast<double>(directCompiles);
}
BENCHMARK_CAPTURE(BM_LevelSwitch, MenuToHall, "menu_final", "hall")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, HallToStudy, "hall", "study")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, StudyToDesk, "study", "study_desk")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, StudyToGarden, "study", "garden")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, GardenToCredits, "garden", "credits")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
