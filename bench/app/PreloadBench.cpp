// The whole program headless with the play-through's fixed-step clock, in the
// study, whose start preloads the garden's pictures while the player plays:
// the longest frame's main-thread CPU from the start until every garden
// picture is handed over, outside loading screens, against the 33 ms frame
// goal and, as the plain baseline, against a decode of the same pictures in
// this process (what one frame did when the preload decoded them at once).
#include "app/CorvaneGameApplication.h"
#include "coreui/CoreUIRendererBase.h"
#include "managers/LevelsManager.h"
#include "platform/gfx/ImageCodec.h"
#include "render/ManagedTexture.h"
#include "render/Resource.h"
#include "support/ProgramEnvironment.h"
#include "support/ThreadCpuClock.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PreloadCpuClock = Bench::ThreadCpuClock;

constexpr double kPreloadFrameGoalMs = 33.0;
constexpr int kPreloadFrameLimit = 1500;

double PreloadMs(PreloadCpuClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<uint8_t> PreloadRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The plain baseline: each picture of the list (name.jpg and its mask
// name.png) read from the data tree and decoded once, main-thread CPU.
double PreloadDecodeMs(const std::string& level, const Util::Array<Util::String>& names) {
    const fs::path folder = fs::path(std::getenv("CORVANE_HOME")) / "export_win32/textures/levels" / level;
    const PreloadCpuClock::time_point start = PreloadCpuClock::now();
    for (const Util::String& name : names) {
        std::vector<uint8_t> jpeg = PreloadRead(folder / (std::string(name.AsCharPtr()) + ".jpg"));
        Platform::Gfx::DecodedImage image;
        Platform::Gfx::ImageCodec::Decode(jpeg.data(), jpeg.size(), image);
        std::vector<uint8_t> png = PreloadRead(folder / (std::string(name.AsCharPtr()) + ".png"));
        Platform::Gfx::GrayImage mask;
        if (!png.empty()) {
            Platform::Gfx::ImageCodec::DecodeGrayPng(png.data(), png.size(), 16384, 16384, mask);
        }
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::DoNotOptimize(mask.samples.data());
    }
    return PreloadMs(PreloadCpuClock::now() - start);
}

// True when the renderer holds every picture of the list, loaded.
bool PreloadHandedOver(const std::string& level, const Util::Array<Util::String>& names) {
    CoreUIRendererBase* renderer = CoreUIRendererBase::Instance();
    if (renderer == nullptr || names.IsEmpty()) {
        return false;
    }
    for (const Util::String& name : names) {
        const Util::StringAtom key((std::string("levels/") + level + "/" + name.AsCharPtr()).c_str());
        const int index = renderer->GetTextures().FindIndex(key);
        if (index == -1) {
            return false;
        }
        const Ptr<Resources::ManagedTexture>& texture = renderer->GetTextures().ValueAtIndex(index);
        if (!texture->GetResource().IsValid() || texture->GetResource()->GetState() != Resources::Resource::Loaded) {
            return false;
        }
    }
    return true;
}

void BM_PreloadWhilePlaying(benchmark::State& state, const char* from, const char* preloaded) {
    BenchSupport::SetUpProgramEnvironment("corvane-preload-bench");
    double longestMs = -1.0;
    double decodeMs = -1.0;
    int frames = 0;
    for (auto _ : state) {
        CorvaneGameApplication app;
        if (!BenchSupport::OpenSteppedProgram(state, app, from)) {
            return;
        }
        Util::Array<Util::String> names;
        PreloadCpuClock::time_point last = PreloadCpuClock::now();
        bool lastLoading = true;
        bool done = false;
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            const PreloadCpuClock::time_point now = PreloadCpuClock::now();
            const bool loading = InterfaceManagerBase::Instance()->IsLoadScreenActive();
            if (names.IsEmpty() && LevelsManager::HasInstance()) {
                for (const Util::String& name : LevelsManager::Instance()->GetLevelTexture(preloaded).Tokenize(";", ' ')) {
                    names.Append(name);
                }
            }
            // A frame counts when no loading screen was up at its start or end.
            if (!loading && !lastLoading && PreloadMs(now - last) > longestMs) {
                longestMs = PreloadMs(now - last);
            }
            lastLoading = loading;
            if (!done && PreloadHandedOver(preloaded, names)) {
                done = true;
                decodeMs = PreloadDecodeMs(preloaded, names);
                app.RequestState("Exit");
            } else if (++frames == kPreloadFrameLimit) {
                app.RequestState("Exit");
            }
            // The benchmark's own work counts for no frame.
            last = PreloadCpuClock::now();
        });
        BenchSupport::RunSteppedProgram(app);
        if (!done) {
            state.SkipWithError("the preloaded pictures were never all handed over");
            return;
        }
    }
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["frames"] = frames;
    state.counters["decode_ms"] = decodeMs;
    state.counters["ratio_to_goal"] = longestMs / kPreloadFrameGoalMs;
    state.counters["ratio_to_decode"] = decodeMs > 0.0 ? longestMs / decodeMs : 0.0;
}
BENCHMARK_CAPTURE(BM_PreloadWhilePlaying, StudyPreloadsGarden, "study", "garden")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
