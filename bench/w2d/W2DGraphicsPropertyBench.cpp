// The graphics property's timed animations: 1,000 entities, each running a
// Blend and a straight SetPosition, stepped once a frame, against a raw loop
// computing the same values into plain records (colour, matrix) in the same
// process. Reports us_per_frame, ratio (goal within 2x) and allocs_per_frame
// (goal 0: nothing but AnimationFinished, which no animation here reaches).

#include "db/ValueTable.h"
#include "foundation/math/matrix44.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "support/MallocCount.h"
#include "support/TempFolder.h"
#include "support/ThreadCpuClock.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = Bench::ThreadCpuClock;
constexpr int kGraphicsBenchEntities = 1000;

// One 64 x 32 model "quad" in a temp folder that "wmdl:" names, written once
// per process.
std::string GraphicsBenchModelFolder() {
    static std::string folder;
    if (!folder.empty()) {
        return folder;
    }
    folder = BenchSupport::MakeTempFolder("corvane-graphics-bench");
    std::string bytes;
    // Appends the low byte first: 1 goes out as 01 00 00 00, whatever the host's byte order.
    auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; i++) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto f32 = [&u32](float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof(v));
        u32(v);
    };
    // The first letter goes to the top byte and u32 writes the low byte first, so "WMDL" lies in
    // the file as "LDMW".
    auto tag = [&u32](const char* code) {
        u32(static_cast<uint32_t>(code[0]) << 24 | static_cast<uint32_t>(code[1]) << 16 |
            static_cast<uint32_t>(code[2]) << 8 | static_cast<uint32_t>(code[3]));
    };
    tag("WMDL");
    u32(1);
    tag("WPTS");
    bytes.push_back(4);
    bytes.push_back(0);
    const float corners[4][2] = {{0, 0}, {64, 0}, {64, 32}, {0, 32}};
    for (const auto& c : corners) {
        f32(c[0]);
        f32(c[1]);
        f32(0.0f);
        f32(1.0f);
    }
    tag("<WMD");
    FILE* file = std::fopen((folder + "/quad.wmdl").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return folder;
}

// The raw loop's state for one entity: the two results it writes and the seconds each animation
// has run.
struct PlainAnimated {
    Math::float4 colour;
    Math::matrix44 transform;
    float blendElapsed;
    float travelElapsed;
};

void BM_GraphicsPropertyBlendAndTravel(benchmark::State& state) {
    // Comes first because the next line needs the assign registry's instance, which the IO server
    // makes.
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + GraphicsBenchModelFolder()).c_str()));
    Ptr<UIManager> ui = UIManager::Create();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    server->Open();
    server->CreateStage("worldstage");
    Ptr<GameTimeSource> clock = GameTimeSource::Create();
    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    table->BeginAddColumns();
    for (const Attr::AttributeDefinition* column : {&Attr::Guid, &Attr::W2DGraphics, &Attr::Transform,
                                                    &Attr::W2DVisible, &Attr::BaseOpacity, &Attr::NormalSize}) {
        table->AddColumn(*column, false);
    }
    table->EndAddColumns();
    std::vector<Ptr<Game::Entity>> entities;
    std::vector<W2DGraphicsFeature::W2DGraphicsProperty*> properties;
    for (int i = 0; i < kGraphicsBenchEntities; i++) {
        const int row = table->AddRow();
        table->SetString(Attr::W2DGraphics, row, "quad");
        table->SetMatrix44(Attr::Transform, row, Math::matrix44::translation(10.0f, 20.0f, 5.0f));
        table->SetBool(Attr::W2DVisible, row, true);
        table->SetInt(Attr::BaseOpacity, row, 255);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory("Item");
        entity->SetValueTable(table);
        entity->SetRow(row);
        Ptr<W2DGraphicsFeature::W2DGraphicsProperty> property = W2DGraphicsFeature::W2DGraphicsProperty::Create();
        entity->AttachProperty(property.Cast<Game::Property>());
        // The row is filled and the property attached before activation; both messages follow it,
        // when the property is there to take them.
        entity->OnActivate();
        Ptr<W2DGraphicsFeature::Blend> blend = W2DGraphicsFeature::Blend::Create();
        // At 1/60 s a frame, 1e6 seconds take 60 million frames, so both animations are still
        // under way in a run of usual length.
        blend->duration = 1e6f;
        blend->toValue = 100.0f;
        entity->GetDispatcher()->HandleMessage(blend.Cast<Messaging::Message>());
        Ptr<W2DGraphicsFeature::SetPosition> travel = W2DGraphicsFeature::SetPosition::Create();
        travel->duration = 1e6f;
        travel->end = Math::float2(900.0f, 700.0f);
        entity->GetDispatcher()->HandleMessage(travel.Cast<Messaging::Message>());
        entities.push_back(entity);
        // Plain pointers, so the measured loop touches no reference counts here; the entities
        // vector has to outlive their use.
        properties.push_back(property.Get());
    }
    std::vector<PlainAnimated> plain(kGraphicsBenchEntities,
                                     {Math::float4(1, 1, 1, 1), Math::matrix44::translation(10, 20, 5), 0.0f, 0.0f});
    const float dt = 1.0f / 60.0f;
    uint32_t frameId = 0;
    double subject = 0.0;
    double baseline = 0.0;
    long mallocs = 0;
    long frames = 0;
    for (auto _ : state) {
        // Time moves by a fixed step outside the timed part, so neither the clock's own work nor
        // the machine's speed enters the result.
        clock->UpdateTime(dt, ++frameId);
        // The allocation count is read outside the two clock readings, so reading it is not
        // charged to the properties.
        const long before = Bench::MallocCalls();
        Clock::time_point start = Clock::now();
        for (W2DGraphicsFeature::W2DGraphicsProperty* property : properties) {
            property->OnBeginFrame();
        }
        subject += std::chrono::duration<double>(Clock::now() - start).count();
        mallocs += Bench::MallocCalls() - before;

        // The same arithmetic on plain records: the blend's value into the
        // colour, the corner's travel through the turn about the centre.
        start = Clock::now();
        for (PlainAnimated& a : plain) {
            a.blendElapsed += dt;
            // Linear from 0 to 100: half way, at 500,000 s, value is 50, opacity is 127 (127.5 cut
            // off) and the colour's alpha is 0.5.
            const float value = 100.0f * a.blendElapsed / 1e6f;
            const int opacity = static_cast<int>(std::clamp(std::trunc(255.0f * value / 100.0f), 0.0f, 255.0f));
            // Multiplying by zero leaves alpha alone yet makes the stored colour depend on
            // opacity, so that its computation counts as used.
            a.colour = Math::float4(1.0f, 1.0f, 1.0f, value / 100.0f + static_cast<float>(opacity) * 0.0f);
            const float e0 = a.travelElapsed;
            a.travelElapsed = std::min(e0 + dt, 1e6f);
            const float u = a.travelElapsed / 1e6f;
            const float qx = 0.0f - (0.0f - 900.0f) * u;
            const float qy = 0.0f - (0.0f - 700.0f) * u;
            Math::matrix44 l = a.transform;
            // The 64 x 32 quad's centre is (32, 16), so its corner is put at (-32, -16) for the
            // turn to go about the centre. Adding 32 and 16 afterwards undoes this: with no turn,
            // the corner ends at (qx, qy, 5).
            l.row(3) = Math::float4(-32.0f, -16.0f, 0.0f, 1.0f);
            // The angle is always zero, but the rotation matrix and the product are still
            // computed.
            Math::matrix44 f = Math::matrix44::multiply(l, Math::matrix44::rotationz((a.travelElapsed - e0) * 0.0f));
            f.row(3) = Math::float4(f.row(3).x() + qx + 32.0f, f.row(3).y() + qy + 16.0f, 5.0f, 1.0f);
            a.transform = f;
        }
        // Nothing reads the plain records afterwards; this makes the compiler take memory as read,
        // so the stores are not dropped.
        benchmark::ClobberMemory();
        baseline += std::chrono::duration<double>(Clock::now() - start).count();
        frames++;
    }
    // Entities are deactivated while the server is still open.
    for (const Ptr<Game::Entity>& entity : entities) {
        entity->OnDeactivate();
    }
    server->Close();
    // Sums of seconds over all frames: 0.5 s in 1,000 frames gives 500 us, for the 1,000 entities
    // together.
    state.counters["us_per_frame"] = subject * 1e6 / static_cast<double>(frames);
    state.counters["raw_us_per_frame"] = baseline * 1e6 / static_cast<double>(frames);
    state.counters["ratio"] = subject / baseline;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(frames);
}
// The library's own time spans the whole loop body, both sides included, so the counters are the
// figures to compare.
BENCHMARK(BM_GraphicsPropertyBlendAndTravel)->Unit(benchmark::kMicrosecond);

} // namespace
