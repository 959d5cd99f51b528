// A frame of 16,384 vertices in 4 and in 64 batches through the render device
// (a "shd:gui" instance, the dynamic vertex buffer mapped with discard once a
// frame, stream and layout bound, one draw per batch), against the same
// platform calls made directly on the same device (goal: within 10 %).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GraphicsWorld.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "render/MemoryVertexBufferLoader.h"
#include "render/PrimitiveTopology.h"
#include "render/RenderTarget.h"
#include "render/ShaderInstance.h"
#include "render/ShaderServer.h"
#include "render/ShaderVariable.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

namespace Gfx = Platform::Gfx;
using CoreGraphics::VertexComponent;

// Both batch counts divide this evenly: 4 batches get 4096 vertices each and 64 get 256, so the
// batches cover the buffer without gaps.
constexpr int kBatchBenchVertices = 16384;
constexpr int kBatchBenchTextures = 4;

// Nine packed floats, 36 bytes. The loader's component list and the raw declaration both describe
// this layout, so a change here has to be made in those two places as well.
struct BatchBenchVertex {
    float x, y, z, r, g, b, a, u, v;
};

// Small triangles spread over the picture, in clip space.
std::vector<BatchBenchVertex> BatchBenchMakeVertices() {
    std::vector<BatchBenchVertex> vertices;
    vertices.reserve(kBatchBenchVertices);
    for (int i = 0; i < kBatchBenchVertices; ++i) {
        const int triangle = i / 3;
        // The remainders spread the triangles and keep them inside clip space. Triangle 27 gives
        // 999 % 992 = 7, so x is about -0.986. The largest x is 991 / 512 - 1 = 0.936, and the
        // corner offset of 0.0625 still leaves it below 1; y tops out near 0.997 in the same way.
        const float x = static_cast<float>((triangle * 37) % 992) / 512.0f - 1.0f;
        const float y = static_cast<float>((triangle * 53) % 736) / 384.0f - 1.0f;
        const int corner = i % 3;
        const float dx = corner == 1 ? 0.0625f : 0.0f;
        const float dy = corner == 2 ? 0.0833f : 0.0f;
        // The factors 16 and 12 turn the corner offsets into texture coordinates: 0.0625 * 16 = 1
        // and 0.0833 * 12 is just under 1, so each triangle spans half of the texture.
        vertices.push_back({x + dx, y + dy, 0.5f, 1.0f, 1.0f, 1.0f, 0.7f, dx * 16.0f, dy * 12.0f});
    }
    return vertices;
}

// Both sides' objects on the world's device: the engine's buffer, layout,
// shader instance and textures, and the raw buffer, declaration and effect.
struct BatchBenchScene {
    // Stays false when the constructor leaves early or when one of the objects checked at its end
    // is absent. Both benchmarks depend on it before they touch the pointers below.
    bool ready = false;
    std::vector<BatchBenchVertex> vertices = BatchBenchMakeVertices();
    // Plain pointers that the direct benchmark binds; unlike the Ref members they do no reference
    // counting of their own, hence the explicit AddRef in the constructor.
    Gfx::Texture* rawTextures[kBatchBenchTextures] = {};
    Ptr<CoreGraphics::Texture> textures[kBatchBenchTextures];
    Ptr<CoreGraphics::VertexBuffer> buffer;
    Ptr<CoreGraphics::ShaderInstance> gui;
    Ptr<CoreGraphics::ShaderVariable> diffuse;
    Gfx::Ref<Gfx::VertexBuffer> rawBuffer;
    Gfx::Ref<Gfx::VertexDeclaration> rawDeclaration;
    Gfx::Ref<Gfx::Effect> rawEffect;
    Gfx::EffectHandle rawDiffuse = nullptr;
    Gfx::Ref<Gfx::Query> rawQuery;

    // Builds the two sets of objects from the same inputs: equal buffer sizes, equal vertex
    // layouts, the same four textures and the parameter with the same semantic. A difference
    // between the sets would show up as a difference in time.
    BatchBenchScene() {
        GraphicsBench::GraphicsWorld& world = GraphicsBench::World();
        if (!world.ready) {
            return;
        }
        Gfx::Device* device = world.GetRenderDevice()->GetDirect3DDevice();
        for (int t = 0; t < kBatchBenchTextures; ++t) {
            Gfx::Extensions::CreateTexture(device, 64, 64, 1, 0, Gfx::Format::A8R8G8B8, Gfx::Pool::Managed,
                                           &rawTextures[t]);
            Gfx::LockedRect locked;
            rawTextures[t]->LockRect(0, locked, nullptr, 0);
            for (int row = 0; row < 64; ++row) {
                // Filled row by row because the pitch may be larger than the 256 bytes of a row.
                // The four textures get the byte values 0x3F, 0x7F, 0xBF and 0xFF.
                std::memset(static_cast<uint8_t*>(locked.bits) + row * locked.pitch, 0x40 * (t + 1) - 1, 64 * 4);
            }
            rawTextures[t]->UnlockRect(0);
            rawTextures[t]->AddRef();  // one reference for each side
            textures[t] = CoreGraphics::Texture::Create();
            textures[t]->SetupFromD3D9Texture(rawTextures[t]);
        }

        Ptr<CoreGraphics::MemoryVertexBufferLoader> loader = CoreGraphics::MemoryVertexBufferLoader::Create();
        // The components add up to 12 + 16 + 8 = 36 bytes, the size of the struct. No vertex data
        // is passed, since the benchmark rewrites the whole buffer in each frame it draws.
        loader->Setup({VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3),
                       VertexComponent(VertexComponent::Color, 0, VertexComponent::Float4),
                       VertexComponent(VertexComponent::TexCoord, 0, VertexComponent::Float2)},
                      kBatchBenchVertices, nullptr,
                      static_cast<int32_t>(kBatchBenchVertices * sizeof(BatchBenchVertex)), 1, 1);
        buffer = CoreGraphics::VertexBuffer::Create();
        buffer->SetLoader(loader.Cast<Resources::ResourceLoader>());
        // Has to come before Load: the readiness test at the end of this constructor asks for the
        // platform buffer straight away.
        buffer->SetAsyncEnabled(false);
        buffer->Load();
        buffer->SetLoader(nullptr);
        gui = world.graphics->GetHandler()->GetShaderServer()->CreateShaderInstance("shd:gui");
        diffuse = gui->GetVariableBySemantic("DiffMap0");

        // Byte offsets into the struct: the position takes 0 to 11, the colour 12 to 27 and the
        // texture coordinates 28 to 35.
        const Gfx::VertexElement elements[] = {{0, 0, Gfx::DeclType::Float3, 0, Gfx::DeclUsage::Position, 0},
                                               {0, 12, Gfx::DeclType::Float4, 0, Gfx::DeclUsage::Color, 0},
                                               {0, 28, Gfx::DeclType::Float2, 0, Gfx::DeclUsage::TexCoord, 0},
                                               Gfx::kDeclEnd};
        device->CreateVertexDeclaration(elements, rawDeclaration.Out());
        // Discard locks need a dynamic buffer, and Direct3D 9 does not allow dynamic buffers in
        // the managed pool, hence the default pool.
        device->CreateVertexBuffer(kBatchBenchVertices * sizeof(BatchBenchVertex),
                                   Gfx::Usage::Dynamic | Gfx::Usage::WriteOnly, 0, Gfx::Pool::Default,
                                   rawBuffer.Out());
        std::ifstream in(std::string(CORVANE_BENCH_DATA) + "/shd/gui", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        Gfx::Extensions::CreateEffect(device, text.data(), static_cast<uint32_t>(text.size()), nullptr, nullptr, 0,
                                      nullptr, rawEffect.Out(), nullptr);
        // The direct benchmark uses this event query to wait until the GPU has worked through a
        // frame.
        device->CreateQuery(Gfx::QueryType::Event, rawQuery.Out());
        // Without an effect the handle stays null, and the test below then leaves the scene not
        // ready.
        if (rawEffect) {
            rawDiffuse = rawEffect->GetParameterBySemantic(nullptr, "DiffMap0");
        }
        ready = buffer->GetD3D9VertexBuffer() != nullptr && gui.IsValid() && diffuse.IsValid() && rawBuffer &&
                rawDeclaration && rawEffect && rawDiffuse != nullptr && rawQuery;
    }
};

// Null, with the benchmark marked failed, without an offscreen device.
BatchBenchScene* BatchBenchGetScene(benchmark::State& state) {
    // Built on the first call and shared by all runs of both benchmarks, so its setup is outside
    // the timed loops. It is not deleted, so a failed setup is not retried either.
    static BatchBenchScene* scene = new BatchBenchScene();
    if (!scene->ready) {
        state.SkipWithError(GraphicsBench::World().SkipReason("no offscreen graphics device").c_str());
        return nullptr;
    }
    return scene;
}

void BM_RenderDeviceBatches(benchmark::State& state) {
    BatchBenchScene* found = BatchBenchGetScene(state);
    if (found == nullptr) {
        return;
    }
    BatchBenchScene& scene = *found;
    const int batches = static_cast<int>(state.range(0));
    // 16384 / 4 = 4096 or 16384 / 64 = 256. A batch count that does not divide evenly would leave
    // the last vertices undrawn.
    const uint32_t perBatch = kBatchBenchVertices / batches;
    const Ptr<CoreGraphics::RenderDevice>& device = GraphicsBench::World().GetRenderDevice();
    const Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
    // The direct version issues no clear, so this side must not pay for one.
    target->SetClearFlags(0);
    const size_t bytes = scene.vertices.size() * sizeof(BatchBenchVertex);
    for (auto _ : state) {
        // A frame that cannot begin is skipped whole, with no matching EndFrame or Present. It
        // still counts as an iteration.
        if (!device->BeginFrame()) {
            continue;
        }
        // The buffer is rewritten completely, so its old contents can be discarded instead of
        // waiting for the GPU to finish reading them.
        void* data = scene.buffer->Map(CoreGraphics::VertexBuffer::MapWriteDiscard);
        std::memcpy(data, scene.vertices.data(), bytes);
        scene.buffer->Unmap();
        // Gives the shader a texture before the pass begins; the direct version does the same
        // ahead of its Begin.
        scene.diffuse->SetTexture(scene.textures[0]);
        device->BeginPass(target, scene.gui);
        for (int b = 0; b < batches; ++b) {
            // Batches cycle through the textures, so neighbouring batches differ: batch 5 takes
            // texture 1. With 64 batches each texture is used 16 times per frame.
            scene.diffuse->SetTexture(scene.textures[b % kBatchBenchTextures]);
            // The texture changed while the pass is open, so it has to be committed before the
            // draw that uses it.
            scene.gui->Commit();
            // Requested for every batch, as ordinary drawing code would do, while the direct
            // version binds stream and declaration once per frame.
            device->SetStreamSource(0, scene.buffer, 0);
            device->SetVertexLayout(scene.buffer->GetVertexLayout());
            CoreGraphics::PrimitiveGroup group;
            group.SetPrimitiveTopology(CoreGraphics::PrimitiveTopology::TriangleList);
            // Selects the batch's slice of the shared buffer: with 4 batches, batch 3 starts at
            // vertex 12288.
            group.SetBaseVertex(b * perBatch);
            group.SetNumVertices(perBatch);
            device->SetPrimitiveGroup(group);
            device->Draw();
        }
        device->EndPass();
        device->EndFrame();
        device->Present();
    }
    // A rate counter is divided by the elapsed time, which gives frames per second. UseRealTime
    // makes that wall-clock time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDeviceBatches)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The device calls the render device makes for that frame, made directly.
void BM_SameDeviceCallsDirectly(benchmark::State& state) {
    BatchBenchScene* found = BatchBenchGetScene(state);
    if (found == nullptr) {
        return;
    }
    BatchBenchScene& scene = *found;
    const int batches = static_cast<int>(state.range(0));
    const uint32_t perBatch = kBatchBenchVertices / batches;
    Gfx::Device* device = GraphicsBench::World().GetRenderDevice()->GetDirect3DDevice();
    Gfx::Effect* effect = scene.rawEffect.Get();
    const size_t bytes = scene.vertices.size() * sizeof(BatchBenchVertex);
    for (auto _ : state) {
        // A lost device fails this test, and the frame is then skipped before BeginScene, so no
        // scene is left open.
        if (Gfx::Failed(device->TestCooperativeLevel())) {
            continue;
        }
        device->BeginScene();
        void* data = nullptr;
        // Offset 0 with size 0 locks the entire buffer.
        scene.rawBuffer->Lock(0, 0, &data, Gfx::LockFlags::Discard);
        std::memcpy(data, scene.vertices.data(), bytes);
        scene.rawBuffer->Unlock();
        effect->SetTexture(scene.rawDiffuse, scene.rawTextures[0]);
        uint32_t passes = 0;
        // With this flag the effect neither saves the device state here nor restores it in End, so
        // bindings made during the frame stay until they are cleared by hand below.
        effect->Begin(&passes, Gfx::EffectFlags::DoNotSaveState);
        effect->BeginPass(0);
        effect->CommitChanges();
        {
            // GetBackBuffer hands out a new reference. The inner scope confines it to the binding,
            // so it is not held during the draws.
            Gfx::Ref<Gfx::Surface> backBuffer;
            device->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out());
            device->SetRenderTarget(0, backBuffer.Get());
            device->SetDepthStencilSurface(nullptr);
        }
        for (int b = 0; b < batches; ++b) {
            effect->SetTexture(scene.rawDiffuse, scene.rawTextures[b % kBatchBenchTextures]);
            effect->CommitChanges();
            // Stream and declaration stay bound from one draw to the next, so the first batch sets
            // them for the whole frame.
            if (b == 0) {
                device->SetStreamSource(0, scene.rawBuffer.Get(), 0, sizeof(BatchBenchVertex));
                device->SetVertexDeclaration(scene.rawDeclaration.Get());
            }
            // Takes a start vertex and a count of triangles, not vertices: 4096 vertices give 1365
            // triangles and 256 give 85.
            device->DrawPrimitive(Gfx::PrimitiveType::TriangleList, b * perBatch, perBatch / 3);
        }
        // Unbinds shaders, indices, textures and streams while the pass is still open. These calls
        // belong to the frame being compared, so removing them would make this side cheaper than
        // the work it stands for.
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        device->SetIndices(nullptr);
        for (uint32_t sampler = 0; sampler < 8; ++sampler) {
            device->SetTexture(sampler, nullptr);
        }
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetStreamSource(1, nullptr, 0, 0);
        effect->EndPass();
        effect->End();
        device->EndScene();
        if (Gfx::Succeeded(device->TestCooperativeLevel())) {
            device->Present();
            scene.rawQuery->Issue(Gfx::IssueFlags::End);
            // False means the GPU has not reached the event yet, and the flush makes sure the
            // commands are on their way to it. Any other result, an error included, ends the wait,
            // so a device lost here does not hang the loop.
            while (scene.rawQuery->GetData(nullptr, 0, Gfx::GetDataFlags::Flush) == Gfx::Results::False) {
            }
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SameDeviceCallsDirectly)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
