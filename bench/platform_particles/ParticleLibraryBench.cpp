/*
 * Times one frame of particle work on twenty copies of a single emitter. The emitter description
 * is generated as text, opened from memory and loaded once, then duplicated, so the copies differ
 * only in position and in what the library does per copy. A warm-up brings the particle count to
 * its plateau before the timed loop starts. The same lambda serves both phases, and its return
 * value feeds the two counters.
 */
#include "platform/particles/ParticleLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Platform::ParticleLibrary;

constexpr int kEmitters = 20;
constexpr int kTypes = 3;
constexpr double kFrameMs = 1000.0 / 60.0;

// Three types per emitter, each born at a rate that keeps totalParticles
// alive across all emitters once a second has passed (life 1 s).
std::string BenchData(int totalParticles) {
    // Births per second for one type: 2000 / (20 * 3) = 33.3, and with a life of one second about
    // 33.3 stay alive per type, 2000 over all sixty.
    double rate = static_cast<double>(totalParticles) / (kEmitters * kTypes);
    std::string type = "    type\n        frames 4 cycle 0.1\n        rate " + std::to_string(rate) +
                       "\n        life 1 1\n        speed 20 80\n        direction 0 360\n"
                       "        gravity 0 50\n        size 16 2\n        spin -180 180\n"
                       "        color FFFFFFFF 00FF8000\n    end\n";
    std::string text = "corvane-particles 1\nemitter bench\n    shape circle 10\n";
    for (int i = 0; i < kTypes; ++i) {
        text += type;
    }
    return text + "end\n";
}

// One frame as the renderer runs it: every emitter moved and updated, then
// every type walked with its rectangles.
void ParticleFrame(benchmark::State& state) {
    ParticleLibrary library;
    std::string data = BenchData(static_cast<int>(state.range(0)));
    ParticleLibrary::Handle file = 0;
    library.OpenFileInMemory(data.c_str(), &file);
    ParticleLibrary::Handle source = 0;
    library.LoadEmitter(file, "bench", &source);
    library.CloseFile(file);
    std::vector<ParticleLibrary::Handle> emitters(kEmitters);
    for (ParticleLibrary::Handle& emitter : emitters) {
        library.DuplicateEmitter(source, &emitter);
        library.SetInterpolationMode(emitter, 1);
    }

    double clockMs = 0.0;
    auto frame = [&] {
        clockMs += kFrameMs;
        std::size_t walked = 0;
        float sink = 0.0f;
        for (int e = 0; e < kEmitters; ++e) {
            // One radian per second, with neighbouring emitters one radian apart on a circle of
            // radius 200.
            float angle = static_cast<float>(clockMs * 0.001) + static_cast<float>(e);
            library.SetEmitterPosition(emitters[e], 512.0f + 200.0f * std::cos(angle),
                                       384.0f + 200.0f * std::sin(angle));
            library.Update(emitters[e], kFrameMs);
        }
        for (ParticleLibrary::Handle emitter : emitters) {
            for (int type = library.GetParticlesTypeCount(emitter) - 1; type >= 0; --type) {
                // GetNextParticle takes no emitter or type, so it walks whatever is locked here;
                // each lock is released before the next type is locked.
                library.LockParticlesType(emitter, type);
                sink += library.IsIntensive() ? 1.0f : 0.0f;
                while (const ParticleLibrary::Particle* p = library.GetNextParticle()) {
                    const ParticleLibrary::Rectangle* r = library.GetParticleRectangle(p, library.GetTexture(p->frame));
                    // Reading corners and alpha into sink, which goes to DoNotOptimize, keeps
                    // these reads from being optimised away.
                    sink += r->corners[0].x + r->corners[2].y + static_cast<float>(p->colour >> 24);
                    ++walked;
                }
                library.UnlockParticlesType();
            }
        }
        benchmark::DoNotOptimize(sink);
        return walked;
    };
    // The returned counts are dropped, so warm-up particles stay out of both counters.
    for (int i = 0; i < 120; ++i) {
        frame();  // two seconds to reach the steady count
    }

    std::size_t walked = 0;
    for (auto _ : state) {
        walked += frame();
    }
    double perFrame = static_cast<double>(walked) / static_cast<double>(state.iterations());
    state.counters["particles"] = perFrame;
    // Millions of particles per second, which is particles per microsecond.
    state.counters["Mparticles"] =
        benchmark::Counter(static_cast<double>(walked) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(ParticleFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
