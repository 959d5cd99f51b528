// 2,000 textured, alpha-blended 64 x 64 quads a frame in 4 texture batches,
// drawn through the layer and with the same raw OpenGL calls. Compare the two
// frames-per-second figures (the layer's goal: within 10 %).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"
#include "support/WindowDevice.h"

using namespace Platform::Gfx;

namespace {

// Must divide evenly by kBatches: 500 quads, or 3000 vertices, a batch.
constexpr int kQuads = 2000;
constexpr int kBatches = 4;

// Nine floats, 36 bytes: position at 0, colour at 12, texture coordinates at 28. The vertex
// declaration and the raw attribute pointers repeat these offsets as numbers, so a changed field
// must be changed there too.
struct Vertex {
    float x, y, z, r, g, b, a, u, v;
};

// The frame's vertices: quads spread over the screen, batch after batch.
std::vector<Vertex> MakeVertices() {
    std::vector<Vertex> out;
    out.reserve(kQuads * 6);
    for (int i = 0; i < kQuads; ++i) {
        // The remainder keeps the whole quad on the screen: the left edge is at most 959, the
        // right one 1023. Quad 30 lands at x = 1110 % 960 = 150 and y = 1590 % 704 = 182.
        float x = static_cast<float>((i * 37) % (1024 - 64));
        float y = static_cast<float>((i * 53) % (768 - 64));
        // Pixels to clip space, moved half a pixel left and up: a pixel is 2/1024 wide here, so
        // half of one is 1/1024. The raw vertex shader adds the same amount back.
        auto cx = [](float px) { return 2.0f * px / 1024.0f - 1.0f - 1.0f / 1024.0f; };
        auto cy = [](float py) { return -(2.0f * py / 768.0f - 1.0f) + 1.0f / 768.0f; };
        Vertex tl{cx(x), cy(y), 0.5f, 1, 1, 1, 0.7f, 0, 0};
        Vertex tr{cx(x + 64), cy(y), 0.5f, 1, 1, 1, 0.7f, 1, 0};
        Vertex br{cx(x + 64), cy(y + 64), 0.5f, 1, 1, 1, 0.7f, 1, 1};
        Vertex bl{cx(x), cy(y + 64), 0.5f, 1, 1, 1, 0.7f, 0, 1};
        // Two triangles with the same winding, sharing the edge from bl to tr.
        for (const Vertex& v : {tl, bl, tr, bl, br, tr}) out.push_back(v);
    }
    return out;
}

std::vector<uint32_t> MakeTexels(int seed) {
    std::vector<uint32_t> t(64 * 64);
    // The top byte fixes alpha at 0x80, so with the vertex alpha of 0.7 every texel really blends.
    // The seed shifts the colours so that the textures differ: texel 0 is 0x80000000 for seed 0
    // and 0x80000061 for seed 1. The product is unsigned and wraps.
    for (int i = 0; i < 64 * 64; ++i) t[i] = 0x80000000u | static_cast<uint32_t>((i * 2654435761u + seed * 97) & 0xFFFFFF);
    return t;
}

// What both benchmarks draw with. The constructor stops at the first step that fails and leaves
// the reason in problem, so the later members are filled only when it is empty; callers must check
// it before they draw.
struct Scene {
    BenchSupport::WindowDevice target;
    WindowHandle window = nullptr;
    Ref<Device> device;
    Ref<VertexDeclaration> declaration;
    Ref<VertexBuffer> buffer;
    Ref<Effect> effect;
    Ref<Query> query;
    Ref<Texture> textures[kBatches];
    std::vector<Vertex> vertices = MakeVertices();
    // Why the scene cannot be drawn; empty when it can.
    std::string problem;

    Scene() {
        problem = target.OpenOrSayWhy("Corvane::QuadBench", 1024, 768);
        if (!problem.empty()) {
            return;
        }
        window = target.window;
        device = target.device;
        const VertexElement elements[] = {{0, 0, DeclType::Float3, 0, DeclUsage::Position, 0},
                                          {0, 12, DeclType::Float4, 0, DeclUsage::Color, 0},
                                          {0, 28, DeclType::Float2, 0, DeclUsage::TexCoord, 0},
                                          kDeclEnd};
        device->CreateVertexDeclaration(elements, declaration.Out());
        // Room for 16384 vertices, of which a frame fills 12000.
        device->CreateVertexBuffer(16384 * sizeof(Vertex), Usage::Dynamic | Usage::WriteOnly, 0, Pool::Default, buffer.Out());
        const std::string shader = std::string(CORVANE_BENCH_DATA) + "/shd/gui";
        std::ifstream in(shader, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string errors;
        // A missing file and an empty one both end here, since the stream then yields no
        // characters.
        if (text.empty()) {
            problem = "the shader '" + shader + "' cannot be read";
            return;
        }
        if (Failed(Extensions::CreateEffect(device.Get(), text.data(), static_cast<uint32_t>(text.size()), nullptr,
                                            nullptr, 0, nullptr, effect.Out(), &errors))) {
            problem = "the shader '" + shader + "' does not compile: " + errors;
            return;
        }
        if (Failed(device->CreateQuery(QueryType::Event, query.Out()))) {
            problem = "the device makes no event query";
            return;
        }
        for (int i = 0; i < kBatches; ++i) {
            device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, textures[i].Out());
            LockedRect l;
            textures[i]->LockRect(0, l, nullptr, 0);
            std::vector<uint32_t> t = MakeTexels(i);
            std::memcpy(l.bits, t.data(), t.size() * 4);
            textures[i]->UnlockRect(0);
        }
    }
};

// Made at the first call and kept until the process ends, so both benchmarks use one window and
// one GL context.
Scene& GetScene() {
    static Scene* scene = [] {
        // SDL's offscreen driver, as the other GL benchmarks, unless the
        // environment names another: the window system takes no driver it
        // was not asked for, and a benchmark needs no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return new Scene();
    }();
    return *scene;
}

// One whole frame through the layer: upload, four batches, present, then a wait for the GPU. The
// raw loop below takes the same steps in the same order, so a change here needs its counterpart
// there.
void LayerFrame(Scene& s) {
    Device* d = s.device.Get();
    d->BeginScene();
    d->Clear(0, nullptr, ClearFlags::Target, 0xFF203040u, 1.0f, 0);
    void* data = nullptr;
    // Discard gives up the old contents, so the upload need not wait for draws that still read
    // them.
    s.buffer->Lock(0, 0, &data, LockFlags::Discard);
    std::memcpy(data, s.vertices.data(), s.vertices.size() * sizeof(Vertex));
    s.buffer->Unlock();
    EffectHandle diffuse = s.effect->GetParameterBySemantic(nullptr, "DiffMap0");
    const uint32_t perBatch = kQuads / kBatches * 6;
    for (int b = 0; b < kBatches; ++b) {
        uint32_t passes = 0;
        s.effect->Begin(&passes, EffectFlags::DoNotSaveState);
        s.effect->BeginPass(0);
        s.effect->SetTexture(diffuse, s.textures[b].Get());
        // The texture is set inside the pass, so it has to be committed before the draw or the
        // draw would not see it.
        s.effect->CommitChanges();
        d->SetStreamSource(0, s.buffer.Get(), 0, sizeof(Vertex));
        d->SetVertexDeclaration(s.declaration.Get());
        // Takes a first vertex and a count of triangles: batch 2 starts at vertex 6000 and draws
        // 1000.
        d->DrawPrimitive(PrimitiveType::TriangleList, b * perBatch, perBatch / 3);
        s.effect->EndPass();
        s.effect->End();
    }
    d->EndScene();
    d->Present();
    s.query->Issue(IssueFlags::End);
    // Spins only while the answer is "not yet"; an error ends the loop too. Waiting here puts the
    // GPU's work into the measured time and keeps frames from queuing up.
    while (s.query->GetData(nullptr, 0, GetDataFlags::Flush) == Results::False) {
    }
}

void BM_LayerQuads(benchmark::State& state) {
    Scene& s = GetScene();
    if (!BenchSupport::CanRun(state, s.problem)) {
        return;
    }
    for (auto _ : state) {
        LayerFrame(s);
    }
    // A rate counter divides by the elapsed time, which is wall time because of UseRealTime below.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same frame with plain GL calls on the same context.
struct RawGl {
    GLuint program = 0, vao = 0, vbo = 0, textures[kBatches] = {};
    GLint halfPixel = -1;

    // Needs a current GL context, so it may be built only after the scene has opened its window.
    RawGl() {
        // Adding h.x and subtracting h.y cancels the half-pixel shift in the shared vertices.
        const char* vs = "#version 330 core\nlayout(location=0) in vec4 p; layout(location=1) in vec4 c; layout(location=2) in vec2 t;"
                         "uniform vec2 h; out vec4 vc; out vec2 vt;"
                         "void main(){ gl_Position = vec4(p.x + h.x, p.y - h.y, p.z, 1.0); vc = c; vt = t; }";
        const char* fs = "#version 330 core\nin vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;"
                         "void main(){ o = texture(s, vt) * vc; }";
        GLuint v = glCreateShader(GL_VERTEX_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glCompileShader(v);
        GLuint f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(f);
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glLinkProgram(program);
        halfPixel = glGetUniformLocation(program, "h");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, kQuads * 6 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(28));
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glGenTextures(kBatches, textures);
        for (int i = 0; i < kBatches; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            std::vector<uint32_t> t = MakeTexels(i);
            // BGRA bytes match the 0xAARRGGBB words of MakeTexels on a little-endian machine, so
            // the texels need no reordering.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, t.data());
            // The default minifying filter expects mipmaps, and without them the texture would be
            // incomplete. This filter and the maximum level of 0 make the single level enough.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
    }
};

void BM_RawGlQuads(benchmark::State& state) {
    Scene& s = GetScene();
    if (!BenchSupport::CanRun(state, s.problem)) {
        return;
    }
    static RawGl* raw = new RawGl();
    auto* real = dynamic_cast<SdlBackend*>(&Backend::Current());
    SDL_Window* window = real->GetSdlWindows().GetSdlWindow(s.window);
    for (auto _ : state) {
        // The state is set anew in each frame because the layer uses the same context and may have
        // left other values.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1024, 768);
        glClearColor(0.25f, 0.19f, 0.13f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(raw->program);
        glUniform2f(raw->halfPixel, 1.0f / 1024.0f, 1.0f / 768.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(raw->vao);
        glBindBuffer(GL_ARRAY_BUFFER, raw->vbo);
        // Giving the buffer new storage each frame plays the part of the layer's Discard lock.
        glBufferData(GL_ARRAY_BUFFER, s.vertices.size() * sizeof(Vertex), s.vertices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        // A bound sampler object would override the filters set on the textures.
        glBindSampler(0, 0);
        const GLsizei perBatch = kQuads / kBatches * 6;
        for (int b = 0; b < kBatches; ++b) {
            glBindTexture(GL_TEXTURE_2D, raw->textures[b]);
            glDrawArrays(GL_TRIANGLES, b * perBatch, perBatch);
        }
        SDL_GL_SwapWindow(window);
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Polls with no timeout, as the layer's query loop does; the flush bit makes sure the
        // fence reaches the GPU, or the wait might not end.
        while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(fence);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// The layer runs before and after the raw loop, so a gap between its two figures shows how far the
// machine drifted during the run.
BENCHMARK(BM_LayerQuads)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RawGlQuads)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_LayerQuads)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
