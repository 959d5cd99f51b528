// The particle server and its copies.
//
// ParticleRequest: CreateParticle of a name already loaded (a duplicate of the
// template, no file read) against the first request of that name on a fresh
// server (the file read and parsed, then the duplicate). Reports us_request,
// us_first_load and ratio_to_load (goal: under 0.1).
//
// ParticleElementsFrame: 20 copies holding 2,000 live particles between them,
// each updated by one frame and drawn into a vertex array, against the
// engine's own update and walk of 20 emitters of the same data in the same
// run. Reports us_per_frame (goal: under 1000) and ratio_to_engine.

#include "coreui/MagicParticle.h"
#include "coreui/MagicParticleLoader.h"
#include "coreui/MagicServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "mpt/MptPacker.h"
#include "platform/particles/ParticleLibrary.h"
#include "support/OwnThread.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using MagicParticleBenchClock = std::chrono::steady_clock;

constexpr int kMagicParticleBenchElements = 20;
constexpr double kMagicParticleBenchFrameSec = 1.0 / 60.0;

// One type born at a rate that keeps `total` particles alive across all
// elements once a second has passed.
std::string MagicParticleBenchText(int total) {
    const int rate = total / kMagicParticleBenchElements;
    return "corvane-particles 1\nemitter bench\n    shape circle 10\n    type\n        frames 4 cycle 0.1\n"
           "        rate " + std::to_string(rate) +
           "\n        life 1 1\n        speed 20 80\n        direction 0 360\n        gravity 0 50\n"
           "        size 16 2\n        spin -180 180\n        color FFFFFFFF 00FF8000\n    end\nend\n";
}

std::vector<uint8_t> MagicParticleBenchFile(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string error;
    MptTool::MptPacker::Pack("bench", text, "0 0 a\n0 1 b\n0 2 c\n0 3 d\n", bytes, error);
    return bytes;
}

double MagicParticleBenchSeconds(MagicParticleBenchClock::time_point start) {
    return std::chrono::duration<double>(MagicParticleBenchClock::now() - start).count();
}

void ParticleRequestOnThisThread(benchmark::State& state) {
    const std::filesystem::path folder = BenchSupport::MakeTempFolder("corvane-bench-particles");
    std::filesystem::create_directories(folder / "bench");
    const std::vector<uint8_t> bytes = MagicParticleBenchFile(MagicParticleBenchText(2000));
    std::ofstream(folder / "bench" / "bench.mpt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    // The assigns are the process's: the previous "particles:" comes back at the end.
    IO::AssignRegistry* assigns = IO::AssignRegistry::Instance();
    const Util::String previousParticles = assigns->GetAssign("particles");
    assigns->SetAssign(IO::Assign("particles", ("file:///" + folder.string()).c_str()));

    Ptr<Magic::MagicServer> server = Magic::MagicServer::Create();
    server->Open();
    server->CreateParticle("bench/bench", true, false, UIParticleImage())->Unload();
    const MagicParticleBenchClock::time_point start = MagicParticleBenchClock::now();
    for (auto _ : state) {
        Ptr<MagicParticle> copy = server->CreateParticle("bench/bench", true, false, UIParticleImage());
        copy->Unload();
    }
    const double requestSec = MagicParticleBenchSeconds(start) / static_cast<double>(state.iterations());
    server->Close();
    server = nullptr;

    const long loads = 200;
    double loadSec = 0.0;
    for (long i = 0; i < loads; ++i) {
        Ptr<Magic::MagicServer> fresh = Magic::MagicServer::Create();
        fresh->Open();
        const MagicParticleBenchClock::time_point loadStart = MagicParticleBenchClock::now();
        Ptr<MagicParticle> copy = fresh->CreateParticle("bench/bench", true, false, UIParticleImage());
        copy->Unload();
        loadSec += MagicParticleBenchSeconds(loadStart);
        fresh->Close();
    }
    loadSec /= static_cast<double>(loads);
    state.counters["us_request"] = requestSec * 1e6;
    state.counters["us_first_load"] = loadSec * 1e6;
    state.counters["ratio_to_load"] = requestSec / loadSec;
    if (previousParticles.IsEmpty()) {
        assigns->ClearAssign("particles");
    } else {
        assigns->SetAssign(IO::Assign("particles", previousParticles));
    }
    io = nullptr;
    std::filesystem::remove_all(folder);
}

// Its servers are its own, with no resource manager beside them: the
// particle file's texture table makes no textures.
void ParticleRequest(benchmark::State& state) {
    Bench::OnOwnThread([&state] { ParticleRequestOnThisThread(state); });
}
BENCHMARK(ParticleRequest)->Unit(benchmark::kMicrosecond);

// The engine alone: update and walk with rectangles, as its own benchmark does.
double MagicParticleBenchEngineFrameSec(const std::string& text, long frames) {
    Platform::ParticleLibrary& library = Platform::ParticleLibrary::Shared();
    Platform::ParticleLibrary::Handle file = 0;
    library.OpenFileInMemory(text.c_str(), &file);
    Platform::ParticleLibrary::Handle source = 0;
    library.LoadEmitter(file, "bench", &source);
    library.CloseFile(file);
    std::vector<Platform::ParticleLibrary::Handle> emitters(kMagicParticleBenchElements);
    for (Platform::ParticleLibrary::Handle& emitter : emitters) {
        library.DuplicateEmitter(source, &emitter);
        library.SetInterpolationMode(emitter, 1);
    }
    float sink = 0.0f;
    auto frame = [&] {
        for (Platform::ParticleLibrary::Handle emitter : emitters) {
            library.Update(emitter, kMagicParticleBenchFrameSec * 1000.0);
            library.LockParticlesType(emitter, 0);
            while (const Platform::ParticleLibrary::Particle* p = library.GetNextParticle()) {
                const Platform::ParticleLibrary::Rectangle* r = library.GetParticleRectangle(p, library.GetTexture(p->frame));
                sink += r->corners[0].x + r->corners[2].y + static_cast<float>(p->colour >> 24);
            }
            library.UnlockParticlesType();
        }
        benchmark::DoNotOptimize(sink);
    };
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    const MagicParticleBenchClock::time_point start = MagicParticleBenchClock::now();
    for (long i = 0; i < frames; ++i) {
        frame();
    }
    const double seconds = MagicParticleBenchSeconds(start) / static_cast<double>(frames);
    for (Platform::ParticleLibrary::Handle emitter : emitters) {
        library.UnloadEmitter(emitter);
    }
    library.UnloadEmitter(source);
    return seconds;
}

void ParticleElementsFrameOnThisThread(benchmark::State& state) {
    const std::string text = MagicParticleBenchText(static_cast<int>(state.range(0)));
    const std::vector<uint8_t> bytes = MagicParticleBenchFile(text);
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("file:///bench.mpt"));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->Close();
    Ptr<MagicParticle> templ = MagicParticle::Create();
    Ptr<Magic::MagicParticleLoader> loader = Magic::MagicParticleLoader::Create();
    templ->SetLoader(loader.Cast<Resources::ResourceLoader>());
    loader->SetupFromStream(stream.Cast<IO::Stream>());
    templ->SetLoader(nullptr);
    std::vector<Ptr<MagicParticle>> copies;
    for (int i = 0; i < kMagicParticleBenchElements; ++i) {
        copies.push_back(templ->Duplicate());
        copies.back()->SetPixelPosition(100.0f + 40.0f * static_cast<float>(i), 384.0f);
    }
    std::vector<float> vertices(16384 * 9);
    Util::Array<CoreUI::RenderBatch> batches;
    const Math::matrix44 transform;
    int written = 0;
    auto frame = [&] {
        batches.Clear();
        int first = 0;
        for (const Ptr<MagicParticle>& copy : copies) {
            copy->Update(0, kMagicParticleBenchFrameSec);
            const int room = 16384 - first;
            first += copy->Draw(batches, first, nullptr, vertices.data() + static_cast<size_t>(first) * 9, 0.5f, room,
                                transform);
        }
        written = first;
        benchmark::DoNotOptimize(vertices.data());
    };
    for (int i = 0; i < 120; ++i) {
        frame();  // two seconds to reach the steady count
    }
    const MagicParticleBenchClock::time_point start = MagicParticleBenchClock::now();
    for (auto _ : state) {
        frame();
    }
    const double frameSec = MagicParticleBenchSeconds(start) / static_cast<double>(state.iterations());
    const double engineSec = MagicParticleBenchEngineFrameSec(text, state.iterations());
    state.counters["particles"] = written / 6.0;
    state.counters["us_per_frame"] = frameSec * 1e6;
    state.counters["us_engine"] = engineSec * 1e6;
    state.counters["ratio_to_engine"] = frameSec / engineSec;
    for (const Ptr<MagicParticle>& copy : copies) {
        copy->Unload();
    }
    templ->Unload();
}

// Without a resource manager beside the copies, as when the benchmark runs
// alone: the texture table makes no textures that would have to load before
// anything is drawn.
void ParticleElementsFrame(benchmark::State& state) {
    Bench::OnOwnThread([&state] { ParticleElementsFrameOnThisThread(state); });
}
BENCHMARK(ParticleElementsFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
