// The click masks' costs.
// BM_MaskLevelBuild: building a level's masks, 8 grey PNGs of 1024 x 768 cut
// into 40 click masks (models read, pictures read through engine streams,
// decoded, reduced and cut), against reading and decoding the same 8 files
// with the platform codec alone, in one run (ms_per_level, ms_decode_only,
// ratio_to_decode, goal at most 1.2).
// BM_IsPointInMask: one hit test by model name (ns_per_call) against indexing
// a plain byte array with the same clamp (ns_plain, ratio_to_plain, goal at
// most 2).

#include "foundation/core/CoreServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/MaskManager.h"
#include "platform/gfx/ImageCodec.h"
#include "wmdl/ModelList.h"

#include "support/ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace Gfx = Platform::Gfx;
// The thread's CPU time on both sides: on a shared machine the wall clock
// counts the waits for a core into whichever loop they fall in.
using MaskBenchClock = Bench::ThreadCpuClock;
constexpr int kMaskBenchTextures = 8;
// Eight textures with five models each give the 40 masks. The hit test bench picks model 17, so
// the product of the two counts has to stay above that.
constexpr int kMaskBenchModelsPerTexture = 5;
constexpr uint32_t kMaskBenchWidth = 1024;
constexpr uint32_t kMaskBenchHeight = 768;

// A picture like a level's alpha: soft blobs over a clear background.
std::vector<uint8_t> MaskBenchPicture(int seed) {
    // One byte per sample with rows packed tightly, 1024 * 768 = 786432 bytes, all starting at
    // zero, which is the clear background.
    std::vector<uint8_t> samples(static_cast<size_t>(kMaskBenchWidth) * kMaskBenchHeight, 0);
    // The seed is the texture's number and the generator's sequence is fixed by the C++ standard,
    // so every run gets the same pictures.
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int blob = 0; blob < 30; ++blob) {
        const int cx = static_cast<int>(random() % kMaskBenchWidth), cy = static_cast<int>(random() % kMaskBenchHeight);
        const int r = 20 + static_cast<int>(random() % 80);
        // The loop bounds are clamped to the picture, so a blob near an edge is cut off there and
        // never writes outside the buffer.
        for (int y = std::max(0, cy - r); y < std::min<int>(kMaskBenchHeight, cy + r); ++y) {
            for (int x = std::max(0, cx - r); x < std::min<int>(kMaskBenchWidth, cx + r); ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 < r * r) {
                    // The value falls from 255 at the centre to 1 just inside the rim, so no
                    // sample inside a blob is zero. With r = 20 and d2 = 100 it is 255 - 25500 /
                    // 400 = 192. Where blobs overlap, the later one overwrites the earlier.
                    samples[static_cast<size_t>(y) * kMaskBenchWidth + x] = static_cast<uint8_t>(255 - d2 * 255 / (r * r));
                }
            }
        }
    }
    return samples;
}

// A temp data root with the pictures below "tex:" and the models below "wmdl:".
struct MaskBenchScope {
    MaskBenchScope() {
        // The process id keeps two runs at the same time out of each other's files. The benches
        // within one run reuse the folder one after the other, as each scope removes it at its
        // end.
        folder = std::filesystem::temp_directory_path() / ("corvane-maskbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "tex" / "bench");
        std::filesystem::create_directories(folder / "wmdl" / "bench");
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("tex", ("file:///" + (folder / "tex").string()).c_str()));
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + (folder / "wmdl").string()).c_str()));
        for (int t = 0; t < kMaskBenchTextures; ++t) {
            Gfx::PngSamples png;
            png.width = kMaskBenchWidth;
            png.height = kMaskBenchHeight;
            png.rowBytes = kMaskBenchWidth;
            png.rows = MaskBenchPicture(t);
            std::vector<uint8_t> bytes;
            Gfx::ImageCodec::EncodePng(png, bytes);
            const std::filesystem::path file = folder / "tex" / "bench" / ("t" + std::to_string(t) + ".png");
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            // The full path is kept for the decode side of the comparison, which opens the files
            // directly and not through the "tex" assign.
            files.push_back(file.string());
            for (int m = 0; m < kMaskBenchModelsPerTexture; ++m) {
                Wmdl::ModelSource model;
                // Names carry no extension and are stored texture by texture, so model m of
                // texture t sits at index t * 5 + m.
                model.name = "bench/m" + std::to_string(t) + "_" + std::to_string(m);
                model.texture = "bench/t" + std::to_string(t);
                // The five rectangles overlap and step right and down, and the last ends at u =
                // 0.85 and v = 0.8, inside the texture. Each covers 256 x 307.2 texture pixels; m
                // = 2 spans u from 0.30 to 0.55 and v from 0.2 to 0.6.
                const float u0 = 0.15f * m, v0 = 0.1f * m, u1 = u0 + 0.25f, v1 = v0 + 0.4f;
                const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
                for (int i = 0; i < 4; ++i) {
                    model.uvs[i][0] = uvs[i][0];
                    model.uvs[i][1] = uvs[i][1];
                    // Scaling the texture coordinates by the picture's size gives the quad one
                    // unit per texture pixel.
                    model.points[i][0] = uvs[i][0] * kMaskBenchWidth;
                    model.points[i][1] = uvs[i][1] * kMaskBenchHeight;
                }
                std::ofstream(folder / "wmdl" / (model.name + ".wmdl"), std::ios::binary) << Wmdl::WriteModel(model);
                models.push_back(model.name);
            }
        }
    }
    ~MaskBenchScope() {
        // The masks are dropped while the core and IO servers are still alive, as members go only
        // after this body.
        masks->ClearMasks();
        std::error_code ignored;
        // The overload with an error code reports failure without throwing. A filesystem exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::vector<std::string> files;
    std::vector<std::string> models;
    // The order of these three matters: the core server is made first and the mask manager last,
    // and they are destroyed the other way round.
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Ptr<MaskManager> masks = MaskManager::Create();
};

double MaskBenchSeconds(MaskBenchClock::time_point start) {
    return std::chrono::duration<double>(MaskBenchClock::now() - start).count();
}

void BM_MaskLevelBuild(benchmark::State& state) {
    MaskBenchScope scope;
    double buildSeconds = 0.0, decodeSeconds = 0.0;
    for (auto _ : state) {
        MaskBenchClock::time_point start = MaskBenchClock::now();
        // Each round starts with no masks, so every LoadMask builds again. The clearing is inside
        // the timed stretch, so freeing the previous round's masks counts as part of the build.
        scope.masks->ClearMasks();
        for (const std::string& model : scope.models) {
            scope.masks->LoadMask(model.c_str());
        }
        const double build = MaskBenchSeconds(start);
        // Only the build is reported as the benchmark's own time. The decoding below shows up in
        // the counters alone.
        state.SetIterationTime(build);
        buildSeconds += build;

        start = MaskBenchClock::now();
        for (const std::string& file : scope.files) {
            // Reading the file is timed on this side too, since the build also has to read its
            // pictures.
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Gfx::GrayImage image;
            Gfx::ImageCodec::DecodeGrayPng(bytes.data(), bytes.size(), 8192, 8192, image);
            benchmark::DoNotOptimize(image.samples.data());
        }
        decodeSeconds += MaskBenchSeconds(start);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ms_per_level"] = buildSeconds / rounds * 1e3;
    state.counters["ms_decode_only"] = decodeSeconds / rounds * 1e3;
    // Both sums cover the same number of rounds, so the ratio needs no division by it: 24 ms of
    // building against 20 ms of decoding would give 1.2.
    state.counters["ratio_to_decode"] = buildSeconds / decodeSeconds;
    state.counters["masks"] = static_cast<double>(scope.models.size());
}
// UseManualTime makes the library take the value passed to SetIterationTime; otherwise it would
// time the whole loop body, decoding included.
BENCHMARK(BM_MaskLevelBuild)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IsPointInMask(benchmark::State& state) {
    MaskBenchScope scope;
    for (const std::string& model : scope.models) {
        scope.masks->LoadMask(model.c_str());
    }
    // Index 17 is 3 * 5 + 2, the model "bench/m3_2". The name is converted once here, so the timed
    // calls do not pay for building the string.
    const Util::String name = scope.models[17].c_str();
    const MaskManager::Mask* mask = scope.masks->GetClickMask(name);
    // The plain side works on a copy of this mask's own bytes, so both loops look up the same
    // data.
    const std::vector<uint8_t> plain(mask->pixels.get(), mask->pixels.get() + mask->size);
    const int32_t width = mask->width;
    const int32_t size = mask->size;
    constexpr int kPoints = 4096;
    std::vector<Math::float2> points;
    std::mt19937 random(5);
    for (int i = 0; i < kPoints; ++i) {
        // x runs from 0 to 299 and y from 0 to 329, a little more than the quad's 256 x 307.2
        // pixels, so points beyond its edges are tried as well.
        points.emplace_back(static_cast<float>(random() % 300), static_cast<float>(random() % 330));
    }
    double maskSeconds = 0.0, plainSeconds = 0.0;
    long calls = 0;
    for (auto _ : state) {
        // The clock is read around a batch of 4096 calls, which spreads the cost of reading it so
        // thin that it hardly touches the time per call.
        MaskBenchClock::time_point start = MaskBenchClock::now();
        int hits = 0;
        for (const Math::float2& point : points) {
            hits += scope.masks->IsPointInMask(point, name) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        const double masked = MaskBenchSeconds(start);
        state.SetIterationTime(masked);
        maskSeconds += masked;

        start = MaskBenchClock::now();
        hits = 0;
        for (const Math::float2& point : points) {
            // The coordinates are cut to whole numbers, and an x beyond the width runs on into the
            // next row: with a width of 100, the point (150, 2) gives index 350, which is row 3,
            // column 50.
            int64_t index = static_cast<int64_t>(width) * static_cast<int64_t>(point.y()) + static_cast<int64_t>(point.x());
            // An index past the end is moved to the last byte. No lower bound is needed, because
            // the points are never negative.
            index = std::min<int64_t>(index, size - 1);
            hits += plain[static_cast<size_t>(index)] != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        plainSeconds += MaskBenchSeconds(start);
        // Counted once per round, because both loops go through the same points and each sum is
        // divided by the same number.
        calls += kPoints;
    }
    state.counters["ns_per_call"] = maskSeconds / static_cast<double>(calls) * 1e9;
    state.counters["ns_plain"] = plainSeconds / static_cast<double>(calls) * 1e9;
    state.counters["ratio_to_plain"] = maskSeconds / plainSeconds;
}
// One iteration is a whole batch, so the reported microseconds are for 4096 calls; the time of a
// single call is in ns_per_call.
BENCHMARK(BM_IsPointInMask)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
