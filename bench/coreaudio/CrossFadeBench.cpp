// The music cross-fade's real length on the stepped tick clock, with server
// frames 16.7 ms and 2 ms apart: the server, its sounds and the recording
// sound system are the game's, only time is stepped. Reports crossfade_s
// against the 4 s the server is set to. The fade steps from a service stamp
// renewed only after 20 ms, so close frames advance it by overlapping steps.

#include "foundation/core/CoreServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/Clock.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/coreaudio/DirectSoundServer.h"
#include "render/coreaudio/PlayWave.h"
#include "SoundBenchEncode.h"
#include "support/FileContents.h"
#include "support/ShaderData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::atomic<int64_t>& CrossFadeBenchNs() {
    static std::atomic<int64_t> ns{0};
    return ns;
}
int64_t CrossFadeBenchCounter() {
    return CrossFadeBenchNs().load();
}

void CrossFadeBenchPlay(DirectSoundServer& server, const char* id) {
    Ptr<Audio::PlayWave> message = Audio::PlayWave::Create();
    message->SetFileName(id);
    message->SetCategory(Audio::MusicCode);
    message->SetLooping(true);
    server.PlayWave(message);
}

// Frame spacing in microseconds is the argument.
void BM_MusicCrossFadeLength(benchmark::State& state) {
    const int64_t spacingNs = state.range(0) * 1000;
    IoTest::Sandbox sandbox;
    TestSupport::PutDemoShaders(sandbox.Path());
    const std::vector<uint8_t> bytes = SoundBench::Encode("sound theme 1 22050 2 loop\ntone 440 0.5\nend\n");
    for (const char* name : {"theme_a", "theme_b"}) {
        const std::filesystem::path path = sandbox / (std::string("export_win32/audio/music/") + name + ".ogg");
        std::filesystem::create_directories(path.parent_path());
        TestSupport::WriteFile(path.string(), std::string(bytes.begin(), bytes.end()));
    }

    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    CrossFadeBenchNs() = 100'000'000'000;
    const Platform::Clock::Counter previousCounter = Platform::Clock::SetCounter(CrossFadeBenchCounter);
    Platform::Audio::RecordingSoundSystem sounds;
    Platform::Audio::SoundSystem::SetCurrent(&sounds);
    Platform::Gfx::DisplayFacts facts;
    facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
    facts.modes = {facts.desktop};
    facts.monitors = {{0, 0, 1920, 1080}};
    Platform::Gfx::FakeBackend backend(facts);
    Platform::Gfx::ScopedBackend scope(backend);
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    graphics->Open();
    Ptr<Graphics::Display> display = Graphics::Display::Create();
    display->Open();
    Ptr<DirectSoundServer> server = DirectSoundServer::Create();
    if (!server->Open()) {
        state.SkipWithError("the sound server does not open");
        return;
    }

    double lengthSec = 0.0;
    int frames = 0;
    for (auto _ : state) {
        CrossFadeBenchNs() += 1'000'000'000;
        server->OnFrame();  // the service stamp is set before the fade starts
        CrossFadeBenchPlay(*server, "music:theme_a");
        CrossFadeBenchPlay(*server, "music:theme_b");
        const int64_t start = CrossFadeBenchNs();
        frames = 0;
        while (server->IsCrossFading() && frames < 100000) {
            CrossFadeBenchNs() += spacingNs;
            server->OnFrame();
            ++frames;
        }
        lengthSec = static_cast<double>(CrossFadeBenchNs() - start) / 1e9;
        server->StopMusic();
    }
    state.counters["crossfade_s"] = lengthSec;
    state.counters["specified_s"] = 4.0;
    state.counters["frames"] = frames;

    server->Close();
    server = nullptr;
    display = nullptr;
    graphics->Close();
    graphics = nullptr;
    Platform::Audio::SoundSystem::SetCurrent(nullptr);
    Platform::Clock::SetCounter(previousCounter);
}
BENCHMARK(BM_MusicCrossFadeLength)->Arg(16700)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
