// The whole program headless with the play-through's fixed-step clock on a
// demo level ("hall", the hall with its search list running, the study, the
// wide garden): CPU time per frame, median and 99th percentile, as a ratio to the
// 2 ms frame goal and to an empty frame (clear and present only) of the same
// window in the same run.
#include "app/CorvaneGameApplication.h"
#include "app/GameApplication.h"
#include "support/ProgramEnvironment.h"
#include "support/ThreadCpuClock.h"
#include "minigames/MiniGamesManagerBase.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kProgramBenchFrames = 600;
constexpr double kProgramBenchFrameGoalMs = 2.0;

double ProgramBenchPercentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

void ProgramBenchEnvironment() {
    BenchSupport::SetUpProgramEnvironment("corvane-program-bench");
}

intptr_t ProgramBenchQuietProc(Platform::Gfx::WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
    return Platform::Gfx::Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

struct ProgramBenchMedians {
    double processMs = 0.0;
    double mainMs = 0.0;
};

// The baseline: a 1024 x 768 window of the same backend whose frames only
// clear the back buffer and present it.
bool ProgramBenchEmptyFrames(ProgramBenchMedians& medians) {
    using namespace Platform::Gfx;
    WindowSystem& windows = Backend::Current().GetWindowSystem();
    WindowClass cls;
    cls.className = "Corvane::ProgramFrameBench";
    cls.procedure = ProgramBenchQuietProc;
    windows.RegisterClass(cls);
    WindowHandle window = windows.CreateWindow(0, cls.className, "empty frames", Style::Popup, 0, 0, 1024, 768, nullptr);
    Ref<Direct3D> d3d = window ? Ref<Direct3D>::Adopt(Backend::Current().CreateDirect3D(32)) : Ref<Direct3D>();
    Ref<Device> device;
    bool ok = false;
    if (d3d) {
        PresentParameters p;
        p.backBufferWidth = 1024;
        p.backBufferHeight = 768;
        p.backBufferFormat = Format::X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.swapEffect = SwapEffect::Discard;
        p.deviceWindow = window;
        p.presentationInterval = PresentInterval::Immediate;
        ok = d3d->CreateDevice(0, DeviceType::Hal, window, CreateFlags::SoftwareVertexProcessing, p, device.Out()) ==
             Results::Ok;
    }
    std::vector<double> process;
    std::vector<double> mainThread;
    for (int frame = 0; ok && frame < kProgramBenchFrames; frame++) {
        const double startProcess = Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double startThread = Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        device->Present();
        process.push_back(Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - startProcess);
        mainThread.push_back(Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - startThread);
    }
    device.Reset();
    d3d.Reset();
    if (window) {
        windows.DestroyWindow(window);
    }
    windows.UnregisterClass(cls.className);
    if (process.empty()) {
        return false;
    }
    medians.processMs = ProgramBenchPercentile(process, 0.5);
    medians.mainMs = ProgramBenchPercentile(mainThread, 0.5);
    return true;
}

// Process CPU covers the driver's rendering threads too; the main thread's
// CPU is the game's own share.
void BM_ProgramHeadlessFrames(benchmark::State& state, const char* level, const char* list = nullptr) {
    ProgramBenchEnvironment();
    std::vector<double> process;
    std::vector<double> mainThread;
    for (auto _ : state) {
        CorvaneGameApplication app;
        if (!BenchSupport::OpenSteppedProgram(state, app, level)) {
            return;
        }
        int frame = 0;
        double lastProcess = Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        double lastThread = Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            // The list runs from the first frame on, as a player meets it.
            if (frame == 1 && list != nullptr && MiniGamesManagerBase::HasInstance()) {
                const Ptr<MiniGame> game = MiniGamesManagerBase::Instance()->GetMiniGameByName(list);
                if (game.IsValid() && game->GetState() != MiniGame::Running) {
                    MiniGamesManagerBase::Instance()->StartMiniGame(list);
                }
            }
            const double nowProcess = Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
            const double nowThread = Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            // The first frames load the level; the steady frames are measured.
            if (frame >= 10) {
                process.push_back(nowProcess - lastProcess);
                mainThread.push_back(nowThread - lastThread);
            }
            lastProcess = nowProcess;
            lastThread = nowThread;
            if (++frame == kProgramBenchFrames) {
                app.RequestState("Exit");
            }
        });
        BenchSupport::RunSteppedProgram(app);
    }
    if (process.empty()) {
        return;
    }
    ProgramBenchMedians empty;
    if (ProgramBenchEmptyFrames(empty)) {
        state.counters["empty_process_median_ms"] = empty.processMs;
        state.counters["empty_main_median_ms"] = empty.mainMs;
        state.counters["process_ratio_to_empty"] = ProgramBenchPercentile(process, 0.5) / empty.processMs;
        state.counters["main_ratio_to_empty"] = ProgramBenchPercentile(mainThread, 0.5) / empty.mainMs;
    }
    const double median = ProgramBenchPercentile(process, 0.5);
    const double p99 = ProgramBenchPercentile(process, 0.99);
    state.counters["process_median_ms"] = median;
    state.counters["process_p99_ms"] = p99;
    state.counters["main_median_ms"] = ProgramBenchPercentile(mainThread, 0.5);
    state.counters["main_p99_ms"] = ProgramBenchPercentile(mainThread, 0.99);
    state.counters["median_ratio_to_goal"] = median / kProgramBenchFrameGoalMs;
    state.counters["p99_ratio_to_goal"] = p99 / kProgramBenchFrameGoalMs;
}
BENCHMARK_CAPTURE(BM_ProgramHeadlessFrames, Hall, "hall")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramHeadlessFrames, HallWithList, "hall", "hall_list")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramHeadlessFrames, Study, "study")->Iterations(1)->Unit(benchmark::kMillisecond);
// The garden runs its fountain and shows its label.
BENCHMARK_CAPTURE(BM_ProgramHeadlessFrames, Garden, "garden")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
