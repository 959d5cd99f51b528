// A frame's start in a 1024 x 768 window on an X server of the benchmark's
// own, where a software GL takes the window's size at its first use of the
// window after a swap: one X round trip a frame, at the start or else at the
// copy. Six starts, frame after frame in turn, each followed by the same
// rest of a frame (the back buffer cleared, copied to the window, swapped):
//   plain         no use of the window: GL takes the size at the copy;
//   read_back     one pixel of the window read back (how the device had GL
//                 take the size before);
//   clear_pixel   one pixel of the window cleared, scissored;
//   clear_window  the whole window cleared;
//   clear_masked  the whole window cleared with every channel masked, which
//                 writes nothing (how the device has it now);
//   device        the device's own BeginScene.
// Counters, per frame: us_start_<start> the start's wall time, cpu_us_start_
// its main-thread CPU time, waits_start_ how often the main thread waited in
// it (for the server's answer, for the rasteriser), cpu_us_frame_ the whole
// frame's main-thread CPU time, switches_frame_ the context switches of all
// the process's threads in the frame (the rasteriser's among them), and
// frame_over_plain_<start> that frame time
// over the plain one's: what taking the size at the start adds to a frame
// (goal: clear_masked's below read_back's, with no more switches than
// plain's; the device adds its pump of the server's events to clear_masked).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <string>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/WindowSystem.h"
#include "support/DrawingProbe.h"
#include "support/OwnXServer.h"
#include "support/ThreadCpuClock.h"
#include "support/WindowDevice.h"

using namespace Platform::Gfx;

namespace {

using WallClock = std::chrono::steady_clock;

// How often the calling thread has waited so far (voluntary switches).
long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The context switches of all the process's threads so far.
long ProcessSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}
using CpuClock = Bench::ThreadCpuClock;

enum Start { Plain, ReadBack, ClearPixel, ClearWindow, ClearMasked, DeviceBegin, kStarts };
const char* const kStartNames[kStarts] = {"plain", "read_back", "clear_pixel", "clear_window", "clear_masked", "device"};

struct XWindowScene {
    BenchSupport::WindowDevice target;
    Ref<Device> device;
    GLint backFramebuffer = 0;
    std::string problem;

    XWindowScene() {
        problem = BenchSupport::OwnXServer::Get().Problem();
        if (problem.empty()) {
            problem = target.OpenOrSayWhy("Corvane::FrameStartBench", 1024, 768);
        }
        if (!problem.empty()) {
            return;
        }
        device = target.device;
        // The device binds its back buffer after each copy.
        device->Present();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &backFramebuffer);
    }

    void BeginFrame(Start start) {
        switch (start) {
        case Plain:
            break;
        case ReadBack: {
            uint8_t pixel[4];
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backFramebuffer));
            break;
        }
        case ClearPixel:
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backFramebuffer));
            break;
        case ClearWindow:
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backFramebuffer));
            break;
        case ClearMasked:
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glClear(GL_COLOR_BUFFER_BIT);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(backFramebuffer));
            break;
        case DeviceBegin:
            device->BeginScene();
            break;
        default:
            break;
        }
    }

    void EndFrame() {
        device->Clear(0, nullptr, ClearFlags::Target, 0xFF203040u, 1.0f, 0);
        device->EndScene();
        device->Present();
    }
};

XWindowScene& GetXWindowScene() {
    // Before anything starts SDL's video: the window must be on X.
    static XWindowScene* scene = new XWindowScene();
    return *scene;
}

void BM_FrameStartInAnXWindow(benchmark::State& state) {
    XWindowScene& scene = GetXWindowScene();
    if (!BenchSupport::CanRun(state, scene.problem)) {
        return;
    }
    std::array<double, kStarts> startWall{};
    std::array<double, kStarts> startCpu{};
    std::array<double, kStarts> frameCpu{};
    std::array<long, kStarts> startWaits{};
    std::array<long, kStarts> frameSwitches{};
    for (auto _ : state) {
        for (int s = 0; s < kStarts; ++s) {
            const auto start = static_cast<Start>(s);
            const WallClock::time_point wall = WallClock::now();
            const CpuClock::time_point cpu = CpuClock::now();
            const long waits = ThreadWaits();
            const long switches = ProcessSwitches();
            scene.BeginFrame(start);
            startWaits[s] += ThreadWaits() - waits;
            const CpuClock::time_point cpuStarted = CpuClock::now();
            startWall[s] += std::chrono::duration<double, std::micro>(WallClock::now() - wall).count();
            startCpu[s] += std::chrono::duration<double, std::micro>(cpuStarted - cpu).count();
            scene.EndFrame();
            frameCpu[s] += std::chrono::duration<double, std::micro>(CpuClock::now() - cpu).count();
            frameSwitches[s] += ProcessSwitches() - switches;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    for (int s = 0; s < kStarts; ++s) {
        state.counters[std::string("us_start_") + kStartNames[s]] = startWall[s] / frames;
        state.counters[std::string("cpu_us_start_") + kStartNames[s]] = startCpu[s] / frames;
        state.counters[std::string("cpu_us_frame_") + kStartNames[s]] = frameCpu[s] / frames;
        state.counters[std::string("waits_start_") + kStartNames[s]] = static_cast<double>(startWaits[s]) / frames;
        state.counters[std::string("switches_frame_") + kStartNames[s]] = static_cast<double>(frameSwitches[s]) / frames;
    }
    for (int s = ReadBack; s < kStarts; ++s) {
        state.counters[std::string("frame_over_plain_") + kStartNames[s]] = frameCpu[s] / frameCpu[Plain];
    }
}

} // namespace

BENCHMARK(BM_FrameStartInAnXWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
