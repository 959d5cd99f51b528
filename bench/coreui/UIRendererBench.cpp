// 2,000 kind-0 quads over 4 textures (500 records each, in runs of one
// texture) through the UI renderer's frame on SDL's offscreen driver: the
// element pass, one pass per batch, present. Against it, the same frame's
// vertices written and drawn with the platform calls made directly on the same
// device. Reports fps, ratio_to_direct (direct frame time over renderer frame
// time, goal >= 0.85) and allocs_per_frame against direct_allocs_per_frame
// (goal: no more than the direct calls make; vertex and batch memory is reused).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "coreui/CoreUIRenderer.h"
#include "graphics/GraphicsWorld.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/SystemFolders.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "render/ShaderInstance.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "support/MallocCount.h"
#include "ui/RenderUIElements.h"

namespace {

namespace Gfx = Platform::Gfx;
using UIRendererBenchClock = std::chrono::steady_clock;

// Must divide evenly by the texture count, because the direct side draws in whole runs: 2000 / 4 *
// 6 gives 3,000 vertices a batch.
constexpr int kUIRendererBenchQuads = 2000;
// The four names are spelled out both in the scene's constructor and in
// UIRendererBenchDirectFrame, so a new count means changing both lists.
constexpr int kUIRendererBenchTextures = 4;

// A 64 x 64 picture per name in the world's "textures:" folder.
bool UIRendererBenchWritePictures(const char* const (&names)[kUIRendererBenchTextures]) {
    namespace fs = std::filesystem;
    // With no home override set there is nowhere to write; the false result leaves the scene not
    // ready and the benchmark is skipped.
    const char* home = std::getenv(Platform::SystemFolders::kHomeOverride);
    if (home == nullptr) {
        return false;
    }
    const fs::path folder = fs::path(home) / "export_win32" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    for (int t = 0; t < kUIRendererBenchTextures; ++t) {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (size_t p = 0; p < pixels.size(); ++p) {
            // Takes bits 24 to 31 of a multiplicative hash, so each run writes the same pixels
            // without a random source. For t = 0, byte 1 comes from 0x9E3779B1 and is 0x9E, or
            // 158.
            pixels[p] = static_cast<uint8_t>((p * 2654435761u + static_cast<size_t>(t) * 97) >> 24);
        }
        if (!GraphicsBench::WriteJpegFile(folder / (std::string(names[t]) + ".jpg"), pixels, 64, 64)) {
            return false;
        }
    }
    return true;
}

// Holds what both sides of the comparison draw from. The constructor returns at the first step
// that fails and ready then stays false, so test ready before using the other members.
struct UIRendererBenchScene {
    bool ready = false;
    CoreUI::CoreUIRenderer* renderer = nullptr;
    // Issued at the end of each frame, so that the timing can wait until the device has finished
    // the work.
    Gfx::Ref<Gfx::Query> query;
    // The vertices the renderer writes for the records, for the direct side.
    std::vector<float> vertices;

    UIRendererBenchScene() {
        GraphicsBench::GraphicsWorld& world = GraphicsBench::World();
        renderer = CoreUI::CoreUIRenderer::Instance();
        if (!world.ready || renderer == nullptr) {
            return;
        }
        Gfx::Device* device = world.GetRenderDevice()->GetDirect3DDevice();
        Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
        const char* names[kUIRendererBenchTextures] = {"bench0", "bench1", "bench2", "bench3"};
        // The pictures exist as files: the draw list asks for each by name,
        // and a request that reaches the resource manager after this set-up
        // (in a later benchmark of this binary) must find it, as a missing
        // shipped picture ends the program.
        if (!UIRendererBenchWritePictures(names)) {
            return;
        }
        for (int i = 0; i < kUIRendererBenchQuads; ++i) {
            UIElementRenderData record;
            record.elementId = static_cast<uint32_t>(i + 1);
            record.ownerThreadId = 1;
            record.layer = 1 + i;
            record.kind = 0;
            // Multiplying before dividing gives the runs of 500: record 499 gets 1996 / 2000 = 0,
            // record 500 gets 1 and record 1999 gets 3. The direct side's one draw per texture
            // depends on these runs being unbroken.
            record.textureName = names[i * kUIRendererBenchTextures / kUIRendererBenchQuads];
            record.color = Math::float4(1.0f, 1.0f, 1.0f, 0.7f);
            // The remainders keep each 64-pixel quad inside 1024 x 768. Record 30 lands at x =
            // 1110 % 960 = 150 and y = 1590 % 704 = 182.
            const float x = static_cast<float>((i * 37) % (1024 - 64));
            const float y = static_cast<float>((i * 53) % (768 - 64));
            // Pixels to clip space: x 0 and 1024 become -1 and 1. The y is negated because pixel
            // rows run downwards, so y 0 becomes 1 and 768 becomes -1.
            auto cx = [](float px) { return 2.0f * px / 1024.0f - 1.0f; };
            auto cy = [](float py) { return -(2.0f * py / 768.0f - 1.0f); };
            // Corners run top left, bottom left, bottom right, top right; the uvs and the corner
            // list further down rely on this order.
            record.points[0] = Math::float4(cx(x), cy(y), 0.0f, 1.0f);
            record.points[1] = Math::float4(cx(x), cy(y + 64), 0.0f, 1.0f);
            record.points[2] = Math::float4(cx(x + 64), cy(y + 64), 0.0f, 1.0f);
            record.points[3] = Math::float4(cx(x + 64), cy(y), 0.0f, 1.0f);
            record.uvs[0] = Math::float2(0, 0);
            record.uvs[1] = Math::float2(0, 1);
            record.uvs[2] = Math::float2(1, 1);
            record.uvs[3] = Math::float2(1, 0);
            message->GetElements().Append(record);
            // Record 0 gets 1 / 2000 = 0.0005 and the last record 1.0, as 1e-7 is too small to
            // change 2000 in a float. The layers all differ, so no two quads share a depth.
            const float z = static_cast<float>(record.layer) / (static_cast<float>(kUIRendererBenchQuads) + 1e-7f);
            // Two triangles, 0-3-1 and 3-2-1, which share the edge from top right to bottom left.
            for (int corner : {0, 3, 1, 3, 2, 1}) {
                const Math::float4& p = record.points[corner];
                const Math::float2& uv = record.uvs[corner];
                // Nine floats, or 36 bytes, the stride the direct side passes to SetStreamSource.
                // The colour is record.color written out again, so the two must change together.
                vertices.insert(vertices.end(), {p.x(), p.y(), z, 1.0f, 1.0f, 1.0f, 0.7f, uv.x(), uv.y()});
            }
        }
        // Has to come before the lookups below: a name missing from the renderer's texture table
        // gives -1 and ends the set-up with ready still false.
        world.graphics->Send(message.Cast<Messaging::Message>());
        // Each texture then gets a 64 x 64 picture made on the device, however
        // far its load from the file has come.
        for (int t = 0; t < kUIRendererBenchTextures; ++t) {
            const int index = renderer->GetTextures().FindIndex(Util::StringAtom(names[t]));
            if (index == -1) {
                return;
            }
            const Ptr<Resources::ManagedTexture>& managed = renderer->GetTextures().ValueAtIndex(index);
            // Runs the graphics work by hand while the load is pending, for at most 500 rounds of
            // 2 ms or more. When the rounds run out, the set-up goes on and replaces the resource
            // anyway.
            for (int wait = 0; wait < 500 && managed->GetResource().IsValid() &&
                               managed->GetResource()->GetState() == Resources::Resource::Pending;
                 ++wait) {
                world.graphics->DoWork();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            Gfx::Texture* deviceTexture = nullptr;
            if (Gfx::Failed(Gfx::Extensions::CreateTexture(device, 64, 64, 1, 0, Gfx::Format::A8R8G8B8,
                                                           Gfx::Pool::Managed, &deviceTexture))) {
                return;
            }
            Gfx::LockedRect locked;
            deviceTexture->LockRect(0, locked, nullptr, 0);
            for (int p = 0; p < 64 * 64; ++p) {
                // Alpha is fixed at 0x80 and the low 24 bits come from the hash, so the quads have
                // to be blended. With t = 0, texel 1 is 0x803779B1.
                static_cast<uint32_t*>(locked.bits)[p] = 0x80000000u | static_cast<uint32_t>((p * 2654435761u + t * 97) & 0xFFFFFF);
            }
            deviceTexture->UnlockRect(0);
            Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
            texture->SetupFromD3D9Texture(deviceTexture);
            // The texture was filled by hand and not by a loader, so its state is set here, before
            // the managed texture hands it out.
            texture->SetState(Resources::Resource::Loaded);
            managed->SetResource(texture.Cast<Resources::Resource>());
        }
        device->CreateQuery(Gfx::QueryType::Event, query.Out());
        // Set last, so that a true value means every earlier step succeeded and the query exists.
        ready = query.Get() != nullptr;
    }
};

UIRendererBenchScene& UIRendererBenchGetScene() {
    // Built on the first call and never deleted, so no device object is released during static
    // destruction. A set-up that failed is not tried again.
    static UIRendererBenchScene* scene = new UIRendererBenchScene();
    return *scene;
}

void UIRendererBenchWait(Gfx::Query* query) {
    query->Issue(Gfx::IssueFlags::End);
    // Spins until the result is something other than False, so an error ends the wait too. Without
    // it a frame's time would cover only queueing the work, not the drawing.
    while (query->GetData(nullptr, 0, Gfx::GetDataFlags::Flush) == Gfx::Results::False) {
    }
}

// One renderer frame; returns its seconds.
double UIRendererBenchRendererFrame(UIRendererBenchScene& scene, double& clock) {
    CoreGraphics::RenderDevice& device = *GraphicsBench::World().GetRenderDevice();
    const UIRendererBenchClock::time_point start = UIRendererBenchClock::now();
    // When the frame cannot begin, nothing is drawn and the time of the failed call alone is
    // returned.
    if (device.BeginFrame()) {
        // The caller keeps the clock, so time moves on by 16 ms with each frame drawn and never
        // runs backwards for the renderer.
        clock += 0.016;
        scene.renderer->Render(0, clock);
        scene.renderer->Draw();
        device.EndFrame();
        device.GetDirect3DDevice()->Present();
        UIRendererBenchWait(scene.query.Get());
    }
    return std::chrono::duration<double>(UIRendererBenchClock::now() - start).count();
}

// The same vertices and batches with the platform calls made directly.
double UIRendererBenchDirectFrame(UIRendererBenchScene& scene, const std::vector<float>& vertices) {
    Gfx::Device* device = GraphicsBench::World().GetRenderDevice()->GetDirect3DDevice();
    // Buffer, effect and textures are the renderer's own, so the two sides differ only in the
    // calls made. The buffer's contents are overwritten here.
    Gfx::VertexBuffer* buffer = scene.renderer->GetVertexBuffer()->GetD3D9VertexBuffer();
    Gfx::Effect* effect = scene.renderer->GetGuiShader()->GetD3D9Effect();
    // Looked up before the clock starts, so finding the parameter by its semantic is not part of
    // the direct time.
    const Gfx::EffectHandle diffuse = effect->GetParameterBySemantic(nullptr, "DiffMap0");
    const UIRendererBenchClock::time_point start = UIRendererBenchClock::now();
    device->BeginScene();
    void* data = nullptr;
    // Discard gives up the old contents, so the driver need not wait for draws still using them.
    // The copy is 2000 * 6 * 36 = 432,000 bytes, which the renderer's buffer must have room for.
    buffer->Lock(0, 0, &data, Gfx::LockFlags::Discard);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(float));
    buffer->Unlock();
    const uint32_t perBatch = kUIRendererBenchQuads / kUIRendererBenchTextures * 6;
    for (int b = 0; b < kUIRendererBenchTextures; ++b) {
        const Ptr<Resources::ManagedTexture>& managed =
            scene.renderer->GetTextures().ValueAtIndex(scene.renderer->GetTextures().FindIndex(
                Util::StringAtom(b == 0 ? "bench0" : b == 1 ? "bench1" : b == 2 ? "bench2" : "bench3")));
        uint32_t passes = 0;
        effect->Begin(&passes, Gfx::EffectFlags::DoNotSaveState);
        effect->BeginPass(0);
        effect->SetTexture(diffuse, managed->GetResourcePointer()->GetD3D9Texture());
        // The texture is set after BeginPass, so the change has to be committed before the draw
        // can use it.
        effect->CommitChanges();
        device->SetStreamSource(0, buffer, 0, 36);
        device->SetVertexDeclaration(scene.renderer->GetVertexBuffer()->GetVertexLayout()->GetD3D9VertexDeclaration());
        // Batch 2, for example, starts at vertex 6,000 and draws 3,000 / 3 = 1,000 triangles.
        device->DrawPrimitive(Gfx::PrimitiveType::TriangleList, b * perBatch, perBatch / 3);
        effect->EndPass();
        effect->End();
    }
    device->EndScene();
    device->Present();
    UIRendererBenchWait(scene.query.Get());
    return std::chrono::duration<double>(UIRendererBenchClock::now() - start).count();
}

void BM_UIRendererQuads(benchmark::State& state) {
    UIRendererBenchScene& scene = UIRendererBenchGetScene();
    if (!scene.ready) {
        state.SkipWithError(GraphicsBench::World().SkipReason("no offscreen OpenGL or no UI renderer").c_str());
        return;
    }
    double clock = 1.0;
    UIRendererBenchRendererFrame(scene, clock);  // the first frame sizes the batch list
    double rendererSeconds = 0.0;
    // Read after the warm-up frame, so memory that is allocated once and then reused does not
    // count against the renderer.
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        rendererSeconds += UIRendererBenchRendererFrame(scene, clock);
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    double directSeconds = 0.0;
    const long directMallocsBefore = Bench::MallocCalls();
    // Runs as many direct frames as renderer frames, after the library's own timing has ended; the
    // time reported for the benchmark is therefore the renderer's alone.
    for (int64_t i = 0; i < state.iterations(); ++i) {
        directSeconds += UIRendererBenchDirectFrame(scene, scene.vertices);
    }
    const long directMallocs = Bench::MallocCalls() - directMallocsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / rendererSeconds;
    state.counters["direct_fps"] = frames / directSeconds;
    // Above 1 means the renderer is the faster one: 2.0 ms direct against 2.5 ms through the
    // renderer gives 0.8, short of the goal.
    state.counters["ratio_to_direct"] = directSeconds / rendererSeconds;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / frames;
    // What the driver and the layer allocate on their own, for comparison.
    state.counters["direct_allocs_per_frame"] = static_cast<double>(directMallocs) / frames;
}

BENCHMARK(BM_UIRendererQuads)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
