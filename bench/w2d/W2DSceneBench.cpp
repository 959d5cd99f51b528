// The 2D scene's tick and its model loads, each against a plain baseline run
// in the same process:
// - steady frame: 2,000 model entities on one stage, nothing changed; the
//   baseline makes one virtual call per entity, for a fixed number of rounds
//   (its time per round is what counts). Reports records_per_frame and
//   allocs_per_frame (goal 0 and 0) and ratio_to_virtual (goal within 2x).
//   The same with one entity moved a frame shows the cost of a pass that has
//   to look at every entity.
// - every entity moved: the baseline transforms four points per quad and
//   fills a render record of the same size. ratio_to_transform (goal 1.5x).
// - 500 synchronous model loads against reading the same files' bytes
//   through IO::FileStream. us_per_model and ratio_to_read (goal 2x).
// Times are the thread's CPU time, on both sides of each ratio.

#include "foundation/math/matrix44.h"
#include "io/AssignRegistry.h"
#include "io/FileStream.h"
#include "io/IoServer.h"
#include "ui/UIElementRenderData.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"
#include "support/TempFolder.h"
#include "support/ThreadCpuClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = Bench::ThreadCpuClock;
constexpr int kW2DBenchEntities = 2000;
constexpr int kW2DBenchModels = 500;
// Rounds of the steady frame's baseline: the engine's frame is near free and
// runs ~10^8 iterations, which the baseline need not repeat to give its time
// per round (20 million virtual calls).
constexpr long kW2DBenchVirtualRounds = 10000;

double W2DBenchSeconds(Clock::time_point start, long rounds) {
    return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(rounds);
}

// A folder of n model files "m<i>.wmdl", written once per process.
std::string W2DBenchModelFolder(int n) {
    static std::string folder;
    if (!folder.empty()) {
        return folder;
    }
    folder = BenchSupport::MakeTempFolder("corvane-w2d-bench");
    auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; i++) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto f32 = [&u32](std::string& out, float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof(v));
        u32(out, v);
    };
    auto tag = [&u32](std::string& out, const char* code) {
        u32(out, static_cast<uint32_t>(code[0]) << 24 | static_cast<uint32_t>(code[1]) << 16 |
                     static_cast<uint32_t>(code[2]) << 8 | static_cast<uint32_t>(code[3]));
    };
    for (int m = 0; m < n; m++) {
        std::string bytes;
        tag(bytes, "WMDL");
        u32(bytes, 1);
        tag(bytes, "STNM");
        const std::string texture = "levels/bench/objects";
        bytes.push_back(static_cast<char>(texture.size()));
        bytes.push_back(0);
        bytes += texture;
        tag(bytes, "WPTS");
        bytes.push_back(4);
        bytes.push_back(0);
        const float corners[4][2] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
        for (const auto& c : corners) {
            f32(bytes, c[0]);
            f32(bytes, c[1]);
            f32(bytes, 0.0f);
            f32(bytes, 1.0f);
        }
        tag(bytes, "WUVS");
        bytes.push_back(4);
        bytes.push_back(0);
        for (const auto& c : corners) {
            f32(bytes, c[0] / 512.0f);
            f32(bytes, c[1] / 512.0f);
        }
        tag(bytes, "<WMD");
        FILE* file = std::fopen((folder + "/m" + std::to_string(m) + ".wmdl").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return folder;
}

// 2,000 model entities on the world stage of a server, with the UI manager
// and the renderer proxy of the main thread (no graphics side).
struct W2DBenchScene {
    W2DBenchScene() {
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("wmdl", ("file:///" + W2DBenchModelFolder(kW2DBenchModels)).c_str()));
        server->Open();
        stage = server->CreateStage("worldstage");
        for (int i = 0; i < kW2DBenchEntities; i++) {
            Ptr<W2D::W2DEntity> entity = W2D::W2DEntity::Create();
            entity->modelName = ("m" + std::to_string(i % kW2DBenchModels)).c_str();
            entity->SetTransform(Math::matrix44::translation(static_cast<float>(i % 1000), 100.0f, 10.0f));
            stage->AttachEntity(entity);
        }
        server->OnFrame();
        renderer->Flush();
    }
    ~W2DBenchScene() {
        for (int i = stage->GetEntities().Size() - 1; i >= 0; i--) {
            stage->RemoveEntity(stage->GetEntities()[i]);
        }
        server->Close();
    }
    // Records the proxy took since its last flush.
    int Pending() const { return renderer->GetUpdates().Size(); }

    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Ptr<UIManager> manager = UIManager::Create();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> stage;
};

struct W2DBenchVirtual {
    virtual ~W2DBenchVirtual() = default;
    virtual void Tick() { ++ticks; }
    long ticks = 0;
};

// Seconds per round of one virtual call per entity.
double W2DBenchVirtualFrame(long rounds) {
    std::vector<W2DBenchVirtual*> plain;
    for (int i = 0; i < kW2DBenchEntities; i++) {
        plain.push_back(new W2DBenchVirtual());
    }
    const Clock::time_point start = Clock::now();
    for (long round = 0; round < rounds; round++) {
        for (W2DBenchVirtual* entity : plain) {
            entity->Tick();
        }
        benchmark::ClobberMemory();
    }
    const double seconds = W2DBenchSeconds(start, rounds);
    for (W2DBenchVirtual* entity : plain) {
        delete entity;
    }
    return seconds;
}

void BM_W2DSceneSteadyFrame(benchmark::State& state) {
    W2DBenchScene scene;
    long records = 0;
    const long mallocsBefore = Bench::MallocCalls();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        scene.server->OnFrame();
        records += scene.Pending();
    }
    const double frameSeconds = W2DBenchSeconds(start, state.iterations());
    const long mallocs = Bench::MallocCalls() - mallocsBefore;

    const double baseSeconds = W2DBenchVirtualFrame(kW2DBenchVirtualRounds);
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["records_per_frame"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["ratio_to_virtual"] = frameSeconds / baseSeconds;
}
BENCHMARK(BM_W2DSceneSteadyFrame)->Unit(benchmark::kMicrosecond);

// One entity moved a frame, round robin: the stage walks every plain entity
// to find it. Against the same baseline as the steady frame; one record per
// frame goes to the proxy, whose flush stays outside the scene's time.
void BM_W2DSceneOneEntityMoved(benchmark::State& state) {
    W2DBenchScene scene;
    double tickSeconds = 0.0;
    int next = 0;
    for (auto _ : state) {
        const Ptr<W2D::W2DEntity>& entity = scene.stage->GetEntities()[next];
        next = (next + 1) % kW2DBenchEntities;
        const Math::matrix44& t = entity->GetTransform();
        entity->SetTransform(Math::matrix44::translation(t.row(3).x() > 900.0f ? 0.0f : t.row(3).x() + 1.0f, 100.0f, 10.0f));
        const Clock::time_point start = Clock::now();
        scene.server->OnFrame();
        tickSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        scene.renderer->Flush();
    }
    const double frameSeconds = tickSeconds / static_cast<double>(state.iterations());

    const double baseSeconds = W2DBenchVirtualFrame(state.iterations());
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["ratio_to_virtual"] = frameSeconds / baseSeconds;
}
BENCHMARK(BM_W2DSceneOneEntityMoved)->Unit(benchmark::kMicrosecond);

void BM_W2DSceneEveryEntityMoved(benchmark::State& state) {
    W2DBenchScene scene;
    double tickSeconds = 0.0;
    for (auto _ : state) {
        for (const Ptr<W2D::W2DEntity>& entity : scene.stage->GetEntities()) {
            const Math::matrix44& t = entity->GetTransform();
            entity->SetTransform(Math::matrix44::translation(t.row(3).x() > 900.0f ? 0.0f : t.row(3).x() + 1.0f, 100.0f, 10.0f));
        }
        const Clock::time_point start = Clock::now();
        scene.server->OnFrame();
        tickSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        scene.renderer->Flush();  // the proxy's own frame work, outside the scene's time
    }
    const double frameSeconds = tickSeconds / static_cast<double>(state.iterations());

    // Four points through a matrix into a record of the same kind and size.
    const Math::float2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Math::float4 corners[4] = {{0, 0, 0, 1}, {32, 0, 0, 1}, {32, 32, 0, 1}, {0, 32, 0, 1}};
    const Util::String texture("levels/bench/objects");
    std::vector<Math::matrix44> transforms(kW2DBenchEntities, Math::matrix44::translation(10.0f, 100.0f, 10.0f));
    std::vector<UIElementRenderData> records(kW2DBenchEntities);
    const Clock::time_point baseStart = Clock::now();
    for (long round = 0; round < state.iterations(); round++) {
        for (int i = 0; i < kW2DBenchEntities; i++) {
            Math::float4 clip[4];
            for (int c = 0; c < 4; c++) {
                const Math::float4 p = Math::float4::Transform(corners[c], transforms[static_cast<size_t>(i)]);
                clip[c] = Math::float4(2.0f * p.x() / 1024.0f - 1.0f, 1.0f - 2.0f * p.y() / 768.0f, p.z(), 1.0f);
            }
            records[static_cast<size_t>(i)] = UIElementRenderData(static_cast<uint32_t>(i), Math::float4(1, 1, 1, 1),
                                                                  10, uvs, clip, 0, texture, 1);
        }
        benchmark::ClobberMemory();
    }
    const double baseSeconds = W2DBenchSeconds(baseStart, state.iterations());
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["ratio_to_transform"] = frameSeconds / baseSeconds;
}
BENCHMARK(BM_W2DSceneEveryEntityMoved)->Unit(benchmark::kMicrosecond);

void BM_W2DModelLoad(benchmark::State& state) {
    const std::string folder = W2DBenchModelFolder(kW2DBenchModels);
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder).c_str()));
    double loadSeconds = 0.0;
    double readSeconds = 0.0;
    char buffer[4096];
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int m = 0; m < kW2DBenchModels; m++) {
            Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
            model->SetResourceId(("wmdl:m" + std::to_string(m) + ".wmdl").c_str());
            model->SetLoader(W2D::W2DModelLoader::Create());
            model->Load();
            model->SetLoader(nullptr);
            benchmark::DoNotOptimize(model.Get());
        }
        loadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int m = 0; m < kW2DBenchModels; m++) {
            Ptr<IO::FileStream> stream = IO::FileStream::Create();
            stream->SetURI(IO::AssignRegistry::Instance()->ResolveAssigns(
                IO::URI(("wmdl:m" + std::to_string(m) + ".wmdl").c_str())));
            stream->SetAccessMode(IO::Stream::ReadAccess);
            if (stream->Open()) {
                benchmark::DoNotOptimize(stream->Read(buffer, sizeof(buffer)));
                stream->Close();
            }
        }
        readSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["us_per_model"] = loadSeconds / static_cast<double>(state.iterations() * kW2DBenchModels) * 1e6;
    state.counters["ratio_to_read"] = loadSeconds / readSeconds;
}
BENCHMARK(BM_W2DModelLoad)->Unit(benchmark::kMillisecond);

} // namespace
