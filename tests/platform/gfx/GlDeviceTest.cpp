#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/GlTexture.h"
#include "platform/gfx/sdl/GlVertexBuffer.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "support/DataFiles.h"
#include "support/WaitFor.h"
#include "support/WindowedPresent.h"

using namespace Platform::Gfx;

namespace {

intptr_t QuietProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Backend::Current().GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

// The UI renderer's vertex: clip-space position, colour, texture coordinate.
struct Vertex {
    float x, y, z, r, g, b, a, u, v;
};

struct Colour {
    float r, g, b, a;
};

// The real device on a hidden 1024 x 768 window, as the game opens it.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSystem& windows = Backend::Current().GetWindowSystem();
        WindowClass cls;
        cls.className = "Corvane::GlDeviceTest";
        cls.procedure = QuietProc;
        windows.RegisterClass(cls);
        _window = windows.CreateWindow(0, cls.className, "pixel test", Style::Popup, 0, 0, 1024, 768, nullptr);
        ASSERT_NE(_window, nullptr) << "no window: " << SdlBackend::LastError();
        _d3d = Ref<Direct3D>::Adopt(Backend::Current().CreateDirect3D(32));
        ASSERT_TRUE(_d3d) << "no Direct3D object: " << SdlBackend::LastError();
        MakeDevice();
    }

    // The device on the window, with the UI renderer's vertex declaration
    // and buffer.
    void MakeDevice() {
        PresentParameters p = TestSupport::WindowedPresent(_window);
        Result r = _d3d->CreateDevice(0, DeviceType::Hal, _window, CreateFlags::SoftwareVertexProcessing | CreateFlags::Multithreaded, p,
                                      _device.Out());
        ASSERT_EQ(r, Results::Ok) << "offscreen OpenGL 3.3 is not available on this machine: " << SdlBackend::LastError();
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, 0, DeclUsage::Position, 0},
            {0, 12, DeclType::Float4, 0, DeclUsage::Color, 0},
            {0, 28, DeclType::Float2, 0, DeclUsage::TexCoord, 0},
            kDeclEnd,
        };
        ASSERT_EQ(_device->CreateVertexDeclaration(elements, _declaration.Out()), Results::Ok);
        ASSERT_EQ(_device->CreateVertexBuffer(16384 * sizeof(Vertex), Usage::Dynamic | Usage::WriteOnly, 0, Pool::Default, _buffer.Out()),
                  Results::Ok);
    }

    void TearDown() override {
        _effects.clear();
        _buffer.Reset();
        _declaration.Reset();
        _device.Reset();
        _d3d.Reset();
        if (_window) {
            Backend::Current().GetWindowSystem().DestroyWindow(_window);
        }
        Backend::Current().GetWindowSystem().UnregisterClass("Corvane::GlDeviceTest");
    }

    Ref<Effect> LoadEffect(const std::string& name) {
        const std::string text = TestSupport::ReadDemoFile("shd/" + name);
        Ref<Effect> effect;
        std::string errors;
        EXPECT_EQ(Extensions::CreateEffect(_device.Get(), text.data(), static_cast<uint32_t>(text.size()), nullptr, nullptr, 0, nullptr,
                                           effect.Out(), &errors),
                  Results::Ok)
            << name << ": " << errors;
        return effect;
    }

    Ref<Texture> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
        Ref<Texture> texture;
        EXPECT_EQ(_device->CreateTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Out()), Results::Ok);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), Results::Ok);
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &argb[y * width], width * 4);
        }
        EXPECT_EQ(texture->UnlockRect(0), Results::Ok);
        return texture;
    }

    // A pixel rectangle as the engine writes it: clip space with Direct3D's
    // half-pixel shift already made, as the UI renderer does.
    void AddQuad(float x0, float y0, float x1, float y1, Colour c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        auto cx = [](float x) { return 2.0f * x / 1024.0f - 1.0f - 1.0f / 1024.0f; };
        auto cy = [](float y) { return -(2.0f * y / 768.0f - 1.0f) + 1.0f / 768.0f; };
        Vertex tl{cx(x0), cy(y0), 0.5f, c.r, c.g, c.b, c.a, u0, v0};
        Vertex tr{cx(x1), cy(y0), 0.5f, c.r, c.g, c.b, c.a, u1, v0};
        Vertex br{cx(x1), cy(y1), 0.5f, c.r, c.g, c.b, c.a, u1, v1};
        Vertex bl{cx(x0), cy(y1), 0.5f, c.r, c.g, c.b, c.a, u0, v1};
        // Corners 0, 3, 1 and 3, 2, 1, the UI renderer's order.
        for (const Vertex& v : {tl, bl, tr, bl, br, tr}) {
            _vertices.push_back(v);
        }
    }

    // Draws the quads added since the last call with an effect and a texture.
    void Draw(Effect* effect, Texture* texture) {
        void* data = nullptr;
        uint32_t first = _drawn;
        ASSERT_EQ(_buffer->Lock(first * sizeof(Vertex), static_cast<uint32_t>((_vertices.size() - first) * sizeof(Vertex)), &data,
                                first == 0 ? LockFlags::Discard : LockFlags::NoOverwrite),
                  Results::Ok);
        std::memcpy(data, &_vertices[first], (_vertices.size() - first) * sizeof(Vertex));
        _buffer->Unlock();
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, EffectFlags::DoNotSaveState), Results::Ok);
        ASSERT_EQ(passes, 1u);
        effect->BeginPass(0);
        effect->SetTexture(effect->GetParameterBySemantic(nullptr, "DiffMap0"), texture);
        effect->CommitChanges();
        _device->SetStreamSource(0, _buffer.Get(), 0, sizeof(Vertex));
        _device->SetVertexDeclaration(_declaration.Get());
        ASSERT_EQ(_device->DrawPrimitive(PrimitiveType::TriangleList, first, static_cast<uint32_t>((_vertices.size() - first) / 3)),
                  Results::Ok);
        effect->EndPass();
        effect->End();
        _device->SetTexture(0, nullptr);
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        _drawn = static_cast<uint32_t>(_vertices.size());
    }

    void ReadBackBuffer() {
        Ref<Surface> back;
        ASSERT_EQ(_device->GetBackBuffer(0, 0, BackBufferType::Mono, back.Out()), Results::Ok);
        ASSERT_EQ(Extensions::ReadSurface(back.Get(), _width, _height, _pixels), Results::Ok);
    }

    // B, G, R, A of a back-buffer pixel read last.
    std::vector<int> At(uint32_t x, uint32_t y) const {
        const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void ExpectPixel(uint32_t x, uint32_t y, std::vector<int> bgr, int tolerance, const char* what) {
        SCOPED_TRACE(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y));
        std::vector<int> p = At(x, y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], bgr[i], tolerance) << "channel " << "BGR"[i];
        }
    }

    WindowHandle _window = nullptr;
    Ref<Direct3D> _d3d;
    Ref<Device> _device;
    Ref<VertexDeclaration> _declaration;
    Ref<VertexBuffer> _buffer;
    std::vector<Ref<Effect>> _effects;
    std::vector<Vertex> _vertices;
    uint32_t _drawn = 0;
    uint32_t _width = 0;
    uint32_t _height = 0;
    std::vector<uint8_t> _pixels;
};

// Counts what GL is handed to store in textures (calls with pixels) and the
// draws it is handed, and logs in order, from every thread, what two contexts
// sharing a texture do with it ("main Bind 7", "other Fence", ...), passing
// every call on. The entry points are resolved before they are wrapped:
// epoxy's first call through one replaces the pointer itself.
class GlDeviceTestCalls {
public:
    GlDeviceTestCalls() {
        GLuint scratch = 0;
        const uint8_t texel[4] = {};
        glGenTextures(1, &scratch);
        glBindTexture(GL_TEXTURE_2D, scratch);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        glDeleteTextures(1, &scratch);
        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 0);
        glDeleteVertexArrays(1, &vertexArray);
        GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        glWaitSync(sync, 0, GL_TIMEOUT_IGNORED);
        glClientWaitSync(sync, 0, 0);
        glDeleteSync(sync);
        glFinish();
        Uploaded() = 0;
        Defined() = 0;
        Drawn() = 0;
        Log().clear();
        Owner() = std::this_thread::get_id();
        Image() = epoxy_glTexImage2D;
        SubImage() = epoxy_glTexSubImage2D;
        Draw() = epoxy_glDrawArrays;
        Bind() = epoxy_glBindTexture;
        Parameter() = epoxy_glTexParameteri;
        Fence() = epoxy_glFenceSync;
        FlushCall() = epoxy_glFlush;
        Finish() = epoxy_glFinish;
        WaitSync() = epoxy_glWaitSync;
        ClientWaitSync() = epoxy_glClientWaitSync;
        epoxy_glTexImage2D = CountImage;
        epoxy_glTexSubImage2D = CountSubImage;
        epoxy_glDrawArrays = CountDraw;
        epoxy_glBindTexture = LogBind;
        epoxy_glTexParameteri = LogParameter;
        epoxy_glFenceSync = LogFence;
        epoxy_glFlush = LogFlush;
        epoxy_glFinish = LogFinish;
        epoxy_glWaitSync = LogWaitSync;
        epoxy_glClientWaitSync = LogClientWaitSync;
    }
    ~GlDeviceTestCalls() {
        epoxy_glTexImage2D = Image();
        epoxy_glTexSubImage2D = SubImage();
        epoxy_glDrawArrays = Draw();
        epoxy_glBindTexture = Bind();
        epoxy_glTexParameteri = Parameter();
        epoxy_glFenceSync = Fence();
        epoxy_glFlush = FlushCall();
        epoxy_glFinish = Finish();
        epoxy_glWaitSync = WaitSync();
        epoxy_glClientWaitSync = ClientWaitSync();
    }
    // Pixels that went to GL, and storage GL made, on this thread.
    int Uploads() const { return Uploaded(); }
    int Defines() const { return Defined(); }
    int Draws() const { return Drawn(); }
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(LogMutex());
        return Log();
    }

private:
    static int& Uploaded() {
        static int count = 0;
        return count;
    }
    static int& Drawn() {
        static int count = 0;
        return count;
    }
    static int& Defined() {
        static int count = 0;
        return count;
    }
    static std::thread::id& Owner() {
        static std::thread::id owner;
        return owner;
    }
    static std::mutex& LogMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // The texture this thread's context has bound.
    static GLuint& Bound() {
        thread_local GLuint bound = 0;
        return bound;
    }
    static void Record(const std::string& what, bool named) {
        std::string event = std::this_thread::get_id() == Owner() ? "main " : "other ";
        event += what;
        if (named) {
            event += " " + std::to_string(Bound());
        }
        std::lock_guard<std::mutex> lock(LogMutex());
        Log().push_back(event);
    }
    // One slot per entry point: glFlush and glFinish are of one type.
    template <class Pointer, int Slot>
    static Pointer& Saved() {
        static Pointer saved = nullptr;
        return saved;
    }
    static decltype(epoxy_glTexImage2D)& Image() { return Saved<decltype(epoxy_glTexImage2D), 0>(); }
    static decltype(epoxy_glTexSubImage2D)& SubImage() { return Saved<decltype(epoxy_glTexSubImage2D), 1>(); }
    static decltype(epoxy_glDrawArrays)& Draw() { return Saved<decltype(epoxy_glDrawArrays), 2>(); }
    static decltype(epoxy_glBindTexture)& Bind() { return Saved<decltype(epoxy_glBindTexture), 3>(); }
    static decltype(epoxy_glTexParameteri)& Parameter() { return Saved<decltype(epoxy_glTexParameteri), 4>(); }
    static decltype(epoxy_glFenceSync)& Fence() { return Saved<decltype(epoxy_glFenceSync), 5>(); }
    static decltype(epoxy_glFlush)& FlushCall() { return Saved<decltype(epoxy_glFlush), 6>(); }
    static decltype(epoxy_glFinish)& Finish() { return Saved<decltype(epoxy_glFinish), 7>(); }
    static decltype(epoxy_glWaitSync)& WaitSync() { return Saved<decltype(epoxy_glWaitSync), 8>(); }
    static decltype(epoxy_glClientWaitSync)& ClientWaitSync() { return Saved<decltype(epoxy_glClientWaitSync), 9>(); }
    static void CountImage(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type,
                           const void* pixels) {
        if (std::this_thread::get_id() == Owner()) {
            Uploaded() += pixels != nullptr;
            ++Defined();
        }
        Record("Define", true);
        Image()(target, level, internal, w, h, border, format, type, pixels);
    }
    static void CountSubImage(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                              const void* pixels) {
        if (std::this_thread::get_id() == Owner()) {
            Uploaded() += pixels != nullptr;
        }
        Record("Upload", true);
        SubImage()(target, level, x, y, w, h, format, type, pixels);
    }
    static void CountDraw(GLenum mode, GLint first, GLsizei count) {
        ++Drawn();
        Draw()(mode, first, count);
    }
    static void LogBind(GLenum target, GLuint name) {
        Bound() = name;
        Record("Bind", true);
        Bind()(target, name);
    }
    static void LogParameter(GLenum target, GLenum name, GLint value) {
        Record("Parameter", true);
        Parameter()(target, name, value);
    }
    static GLsync LogFence(GLenum condition, GLbitfield flags) {
        Record("Fence", false);
        return Fence()(condition, flags);
    }
    static void LogFlush() {
        Record("Flush", false);
        FlushCall()();
    }
    static void LogFinish() {
        Record("Finish", false);
        Finish()();
    }
    static void LogWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
        Record("WaitSync", false);
        WaitSync()(sync, flags, timeout);
    }
    static GLenum LogClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
        Record("WaitSync", false);
        return ClientWaitSync()(sync, flags, timeout);
    }
};

// Names another driver in GL_RENDERER to the devices made while it lives;
// every other string is the driver's own. Resolved before it is wrapped, as
// above; made while a context is current.
class GlDeviceTestRenderer {
public:
    explicit GlDeviceTestRenderer(const char* renderer) {
        glGetString(GL_VENDOR);
        Name() = renderer;
        Saved() = epoxy_glGetString;
        epoxy_glGetString = Named;
    }
    ~GlDeviceTestRenderer() { epoxy_glGetString = Saved(); }

private:
    static const char*& Name() {
        static const char* name = nullptr;
        return name;
    }
    static decltype(epoxy_glGetString)& Saved() {
        static decltype(epoxy_glGetString) saved = nullptr;
        return saved;
    }
    static const GLubyte* Named(GLenum name) {
        return name == GL_RENDERER ? reinterpret_cast<const GLubyte*>(Name()) : Saved()(name);
    }
};

} // namespace

// A software driver builds a fragment's code at the first draw of each state,
// tens of milliseconds in the middle of a frame: making an effect draws its
// passes' states ahead, once for each set of states, touching no pixel and
// leaving the next draws as they would be.
TEST_F(GlDeviceTest, MakingAnEffectDrawsItsNewStatesAheadTouchingNoPixel) {
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF102030u, 1.0f, 0), Results::Ok);
    Ref<Effect> gui;
    Ref<Effect> quad;
    Ref<Effect> colour;
    {
        GlDeviceTestCalls draws;
        gui = LoadEffect("gui");
        const int guiDraws = draws.Draws();
        EXPECT_GT(guiDraws, 0);
        quad = LoadEffect("quad");  // the states of gui
        EXPECT_EQ(draws.Draws(), guiDraws);
        const std::string text = "corvane-effect 1\nparameter diffuse texture semantic DiffMap0\n"
                                 "technique Default\npass p0\nprogram colour\nblend none\n";
        std::string errors;
        ASSERT_EQ(Extensions::CreateEffect(_device.Get(), text.data(), static_cast<uint32_t>(text.size()), nullptr, nullptr, 0, nullptr,
                                           colour.Out(), &errors),
                  Results::Ok)
            << errors;
        EXPECT_GT(draws.Draws(), guiDraws);
    }
    ReadBackBuffer();
    size_t touched = 0;
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        touched += _pixels[i] != 0x30 || _pixels[i + 1] != 0x20 || _pixels[i + 2] != 0x10;
    }
    EXPECT_EQ(touched, 0u);

    Ref<Texture> texel = MakeTexture(1, 1, {0xFF40C080u});
    AddQuad(16, 16, 32, 32, {1, 1, 1, 1});
    Draw(gui.Get(), texel.Get());
    AddQuad(48, 16, 64, 32, {0.2f, 0.4f, 0.6f, 0.5f});  // no blend: alpha is written, not mixed
    Draw(colour.Get(), nullptr);
    AddQuad(80, 16, 96, 32, {1, 1, 1, 1});
    Draw(quad.Get(), texel.Get());
    ReadBackBuffer();
    ExpectPixel(16, 16, {0x80, 0xC0, 0x40}, 0, "gui");
    ExpectPixel(31, 31, {0x80, 0xC0, 0x40}, 0, "gui");
    ExpectPixel(48, 16, {153, 102, 51}, 1, "colour without blend");
    ExpectPixel(88, 24, {0x80, 0xC0, 0x40}, 0, "quad");
    ExpectPixel(40, 24, {0x30, 0x20, 0x10}, 0, "between the quads");
}

// A reset that gives the back buffer sides of another kind (a power of two
// or not) gives copies of the screen another shape for the driver: the
// effects' states are drawn ahead again, once for each shape.
TEST_F(GlDeviceTest, AResetToAnotherShapeDrawsTheEffectsStatesAheadAgain) {
    Ref<Effect> gui = LoadEffect("gui");
    auto resetTo = [&](uint32_t width, uint32_t height) {
        PresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = Format::X8R8G8B8;
        p.windowed = true;
        p.deviceWindow = _window;
        GlDeviceTestCalls calls;
        EXPECT_EQ(_device->Reset(p), Results::Ok);
        return calls.Draws();
    };
    const struct {
        uint32_t width, height;
        bool drawsAhead;
    } resets[] = {
        {1280, 1024, true},   // the width no power of two, the height one
        {1280, 1024, false},  // the same again
        {1024, 768, false},   // the shape the effect was made for
        {1280, 720, true},    // neither side one
        {1366, 768, false},   // neither side one, as before
    };
    for (const auto& r : resets) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        const int draws = resetTo(r.width, r.height);
        EXPECT_EQ(draws > 0, r.drawsAhead) << draws;
    }
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    Ref<Texture> texel = MakeTexture(1, 1, {0xFF40C080u});
    AddQuad(0, 0, 4, 4, {1, 1, 1, 1});
    Draw(gui.Get(), texel.Get());
    ReadBackBuffer();
    ExpectPixel(0, 0, {0x80, 0xC0, 0x40}, 0, "drawn after the resets");
    ExpectPixel(8, 8, {0, 0, 0}, 0, "untouched by the draws ahead");
}

// The draws ahead are six for each state and shape, from three places of a
// buffer, only under Mesa's llvmpipe, where they were measured; any other
// driver gets one draw for each.
TEST_F(GlDeviceTest, OnlyLlvmpipeGetsSixDrawsAheadForEachState) {
    struct Case {
        const char* renderer;
        int drawsForEach;
    };
    const Case cases[] = {
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 6},
        {"softpipe", 1},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 1},
    };
    int once = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        _buffer.Reset();
        _declaration.Reset();
        _device.Reset();
        {
            GlDeviceTestRenderer named(c.renderer);
            MakeDevice();
        }
        ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF102030u, 1.0f, 0), Results::Ok);
        GlDeviceTestCalls calls;
        Ref<Effect> gui = LoadEffect("gui");
        const int draws = calls.Draws();
        if (once == 0) {
            once = draws;
            EXPECT_GT(once, 0);
        }
        EXPECT_EQ(draws, once * c.drawsForEach);
        ReadBackBuffer();
        size_t touched = 0;
        for (size_t i = 0; i < _pixels.size(); i += 4) {
            touched += _pixels[i] != 0x30 || _pixels[i + 1] != 0x20 || _pixels[i + 2] != 0x10;
        }
        EXPECT_EQ(touched, 0u);
    }
}

// A picture made from a file and then written again under a lock (as an
// alpha mask is) reaches GL once, whole, when it is first drawn; not as a
// cleared level followed by each lock's rows.
TEST_F(GlDeviceTest, PictureReachesGlInOneUploadAtItsFirstDraw) {
    std::vector<uint8_t> blue(40 * 30 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i] = 255;
        blue[i + 3] = 255;
    }
    std::vector<uint8_t> png;
    ASSERT_EQ(ImageCodec::EncodePng(blue.data(), 40, 30, png), Results::Ok);
    Ref<Effect> gui = LoadEffect("gui");
    GlDeviceTestCalls uploads;
    Ref<Texture> texture;
    ASSERT_EQ(Extensions::CreateTextureFromFileInMemoryEx(_device.Get(), png.data(), static_cast<uint32_t>(png.size()), kDefaultSize,
                                                          kDefaultSize, 1, 0, Format::A8R8G8B8, Pool::Managed, 1, kDefaultSize, 0,
                                                          nullptr, nullptr, texture.Out()),
              Results::Ok);
    // The second write: row 5 green.
    Rect row{0, 5, 40, 6};
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, &row, 0), Results::Ok);
    for (int x = 0; x < 40; ++x) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + x * 4, "\x00\xFF\x00\xFF", 4);
    }
    ASSERT_EQ(texture->UnlockRect(0), Results::Ok);
    EXPECT_EQ(uploads.Uploads(), 0);

    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    AddQuad(0, 0, 64, 32, {1, 1, 1, 1});  // the 64 x 32 texture, a texel a pixel
    Draw(gui.Get(), texture.Get());
    AddQuad(100, 0, 164, 32, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    EXPECT_EQ(uploads.Uploads(), 1);
    ReadBackBuffer();
    ExpectPixel(3, 3, {255, 0, 0}, 0, "the picture");
    ExpectPixel(3, 5, {0, 255, 0}, 0, "the row written under the lock");
    ExpectPixel(50, 3, {0, 0, 0}, 0, "transparent black beside the picture");
    ExpectPixel(103, 5, {0, 255, 0}, 0, "drawn again");
}

// A picture brought to GL ahead of its first draw (under a loading screen)
// goes up once then; its draw uploads nothing more and shows it.
TEST_F(GlDeviceTest, PreLoadUploadsOnceAheadOfTheDraw) {
    Ref<Effect> gui = LoadEffect("gui");
    GlDeviceTestCalls uploads;
    Ref<Texture> texture = MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    EXPECT_EQ(uploads.Uploads(), 0);
    EXPECT_EQ(texture->PreLoad(), BaseTexture::PreLoadResult::Uploaded);
    EXPECT_EQ(uploads.Uploads(), 1);
    EXPECT_EQ(texture->PreLoad(), BaseTexture::PreLoadResult::Done);
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    AddQuad(0, 0, 2, 2, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    EXPECT_EQ(uploads.Uploads(), 1);
    ReadBackBuffer();
    ExpectPixel(0, 0, {0, 0, 255}, 0, "the picture");
    ExpectPixel(1, 1, {255, 255, 255}, 0, "the picture");
}

// A big picture brought to GL ahead of its first draw has its new storage
// made on the device's storage thread (the software driver clears and faults
// in every page of it): the main thread only puts the pixels in, once it is
// made. Each context relies on what the other did to the texture only once
// that is complete: the device's context sets a fence past its changes and
// flushes, the thread waits for it before it binds; the thread finishes
// before the device binds the texture again. A texture released while its
// storage is being made leaves it to the next texture of its size.
TEST_F(GlDeviceTest, PreLoadOfABigPictureLeavesItsNewStorageToTheStorageThread) {
    Ref<Effect> gui = LoadEffect("gui");
    const uint32_t width = 1024;
    const uint32_t height = 256;  // 1 MB
    std::vector<uint32_t> argb(width * height, 0xFF0000FFu);
    argb[0] = 0xFFFF0000u;
    GlDeviceTestCalls calls;
    auto preLoaded = [](Texture& texture) {
        BaseTexture::PreLoadResult result = BaseTexture::PreLoadResult::Pending;
        EXPECT_TRUE(TestSupport::WaitFor([&] {
            result = texture.PreLoad();
            return result != BaseTexture::PreLoadResult::Pending;
        }));
        return result;
    };
    Ref<Texture> texture = MakeTexture(width, height, argb);
    EXPECT_EQ(preLoaded(*texture.Get()), BaseTexture::PreLoadResult::Uploaded);
    EXPECT_EQ(calls.Defines(), 0);
    EXPECT_EQ(calls.Uploads(), 1);
    EXPECT_EQ(texture->PreLoad(), BaseTexture::PreLoadResult::Done);
    {
        const std::string name = std::to_string(static_cast<GlTexture*>(texture.Get())->GetName());
        const std::vector<std::string> events = calls.Events();
        auto find = [&](size_t from, const std::string& event) {
            return static_cast<size_t>(std::find(events.begin() + static_cast<ptrdiff_t>(std::min(from, events.size())),
                                                 events.end(), event) -
                                       events.begin());
        };
        const size_t taken = find(0, "other Bind " + name);
        ASSERT_LT(taken, events.size()) << "the storage thread never bound the texture";
        size_t changed = 0;
        for (size_t i = 0; i < taken; ++i) {
            changed = events[i] == "main Parameter " + name ? i : changed;
        }
        ASSERT_GT(changed, 0u) << "the device's context set no parameter of the texture";
        const size_t fence = find(changed, "main Fence");
        const size_t flush = find(fence, "main Flush");
        EXPECT_LT(find(flush, "other WaitSync"), taken) << "handed over with no fence past its changes, flushed and waited for";
        const size_t made = find(taken, "other Define " + name);
        ASSERT_LT(made, events.size());
        const size_t bound = find(made, "main Bind " + name);
        EXPECT_LT(find(made, "other Finish"), bound) << "handed back unfinished";
        EXPECT_LT(find(bound, "main Upload " + name), events.size());
    }
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    AddQuad(0, 0, 4, 4, {1, 1, 1, 1}, 0, 0, 4.0f / width, 4.0f / height);
    Draw(gui.Get(), texture.Get());
    EXPECT_EQ(calls.Uploads(), 1);
    ReadBackBuffer();
    ExpectPixel(0, 0, {0, 0, 255}, 0, "the picture's first pixel");
    ExpectPixel(3, 3, {255, 0, 0}, 0, "the picture");

    Ref<Texture> released = MakeTexture(width, height, argb);
    released->PreLoad();
    released.Reset();
    Ref<Texture> next = MakeTexture(width, height, argb);
    EXPECT_EQ(next->PreLoad(), BaseTexture::PreLoadResult::Uploaded);
    EXPECT_EQ(calls.Defines(), 0);
}

// A driver that gives no second context leaves the device making big
// pictures' storage itself, at the first upload, as any other's; the device
// says so, for the log.
TEST_F(GlDeviceTest, WithoutASecondContextBigPicturesGetTheirStorageOnTheMainThreadAndTheDeviceSaysSo) {
    EXPECT_EQ(_device->GetNotice(), "");
    struct OneContext {
        OneContext() { SdlBackend::OneContextOnly() = true; }
        ~OneContext() { SdlBackend::OneContextOnly() = false; }
    } oneContext;
    _buffer.Reset();
    _declaration.Reset();
    _device.Reset();
    MakeDevice();
    EXPECT_EQ(_device->GetNotice(), "OpenGL: big pictures get their storage on the main thread, in the frame that first sends "
                                    "them up (a second context was not asked for)");
    Ref<Effect> gui = LoadEffect("gui");
    const uint32_t width = 1024;
    const uint32_t height = 256;  // 1 MB
    std::vector<uint32_t> argb(width * height, 0xFF00FF00u);
    GlDeviceTestCalls calls;
    Ref<Texture> texture = MakeTexture(width, height, argb);
    EXPECT_EQ(texture->PreLoad(), BaseTexture::PreLoadResult::Uploaded);
    EXPECT_EQ(calls.Defines(), 1);
    AddQuad(0, 0, 2, 2, {1, 1, 1, 1}, 0, 0, 2.0f / width, 2.0f / height);
    Draw(gui.Get(), texture.Get());
    ReadBackBuffer();
    ExpectPixel(1, 1, {0, 255, 0}, 0, "the picture");
}

// GL holds a drawn picture; a memory copy stays only with a texture whose
// pixels are locked again after that (read back from GL once), as a video
// frame's is. Released storage serves the next texture of its size without
// its picture, and pictures stay through a reset.
TEST_F(GlDeviceTest, MemoryCopyStaysOnlyWhereThePixelsAreReadBack) {
    Ref<Effect> gui = LoadEffect("gui");
    Ref<Texture> texture = MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    auto* gl = static_cast<GlTexture*>(texture.Get());
    EXPECT_TRUE(gl->HasMemoryCopy());
    AddQuad(0, 0, 2, 2, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    EXPECT_FALSE(gl->HasMemoryCopy());

    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, LockFlags::ReadOnly), Results::Ok);
    uint32_t texel = 0;
    std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + locked.pitch + 4, 4);
    EXPECT_EQ(texel, 0xFFFFFFFFu);
    ASSERT_EQ(texture->UnlockRect(0), Results::Ok);
    AddQuad(0, 0, 2, 2, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    EXPECT_TRUE(gl->HasMemoryCopy());
    EXPECT_EQ(gl->GetUploadCount(), 1u);  // nothing was written since

    PresentParameters p;
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    p.backBufferFormat = Format::X8R8G8B8;
    p.windowed = true;
    p.deviceWindow = _window;
    ASSERT_EQ(_device->Reset(p), Results::Ok);
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    Ref<Texture> fresh = MakeTexture(2, 2, {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u});
    AddQuad(0, 0, 2, 2, {1, 1, 1, 1});
    Draw(gui.Get(), fresh.Get());
    fresh.Reset();
    Ref<Texture> blank;
    ASSERT_EQ(_device->CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, blank.Out()), Results::Ok);
    AddQuad(10, 0, 12, 2, {1, 1, 1, 1});
    Draw(gui.Get(), blank.Get());
    AddQuad(20, 0, 22, 2, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    ReadBackBuffer();
    ExpectPixel(1, 1, {0, 255, 0}, 0, "a new texture's picture");
    ExpectPixel(11, 1, {0, 0, 0}, 0, "released storage, without its picture");
    ExpectPixel(20, 0, {0, 0, 255}, 0, "after the reset");
    ExpectPixel(21, 1, {255, 255, 255}, 0, "after the reset");
}

// The UI renderer fills its one dynamic buffer anew every frame with a
// discard lock: GL keeps the store it made, the draws move through its copies
// and come round again, and every frame draws what that frame wrote, also a
// second batch written later in the frame without a discard.
TEST_F(GlDeviceTest, DynamicBufferKeepsItsStoreFrameAfterFrame) {
    Ref<Effect> gui = LoadEffect("gui");
    const Colour colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
    int frame = 0;
    for (const Colour& c : colours) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Colour& next = colours[(frame + 1) % std::size(colours)];
        _vertices.clear();
        _drawn = 0;
        ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
        AddQuad(0, 0, 8, 8, c);
        Draw(gui.Get(), nullptr);
        AddQuad(16, 0, 24, 8, next);
        Draw(gui.Get(), nullptr);
        ReadBackBuffer();
        auto channel = [](float value) { return value > 0.5f ? 255 : 0; };
        ExpectPixel(4, 4, {channel(c.b), channel(c.g), channel(c.r)}, 0, "the frame's first batch");
        ExpectPixel(20, 4, {channel(next.b), channel(next.g), channel(next.r)}, 0, "its second batch");
        ASSERT_EQ(_device->Present(), Results::Ok);
        ++frame;
    }
    EXPECT_EQ(static_cast<GlVertexBuffer*>(_buffer.Get())->GetStoreCount(), 1u);
}

// Quads drawn with each of the five effects over a clear, read back from the
// back buffer: exact where point sampling and alignment allow, within 2 elsewhere.
TEST_F(GlDeviceTest, DrawsTheFiveEffectsPixelExact) {
    Ref<Effect> gui = LoadEffect("gui");
    Ref<Effect> quad = LoadEffect("quad");
    Ref<Effect> fullscreen = LoadEffect("fullscreen");
    Ref<Effect> normal = LoadEffect("w2dparticle_norm");
    Ref<Effect> intense = LoadEffect("w2dparticle_intense");
    ASSERT_TRUE(gui && quad && fullscreen && normal && intense);

    // A 4 x 4 texture of distinct texels; the last one is half transparent.
    std::vector<uint32_t> texels(16);
    for (uint32_t i = 0; i < 16; ++i) {
        texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 2 ? 0xC0 : 0x20);
    }
    texels[15] = 0x80FF0000u;
    Ref<Texture> checker = MakeTexture(4, 4, texels);
    Ref<Texture> ramp = MakeTexture(2, 1, {0xFF000000u, 0xFFFFFFFFu});
    Ref<Texture> white = MakeTexture(1, 1, {0xFFFFFFFFu});

    ASSERT_EQ(_device->BeginScene(), Results::Ok);
    uint32_t clear = ColorValue(0.25f, 0.5f, 0.75f, 1.0f);  // truncated: 63, 127, 191
    ASSERT_EQ(clear, 0xFF3F7FBFu);
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, clear, 1.0f, 0), Results::Ok);

    AddQuad(16, 16, 32, 32, {1, 1, 1, 1});  // the checker, 4 x 4 pixels a texel
    Draw(gui.Get(), checker.Get());
    AddQuad(48, 16, 64, 32, {0.2f, 0.4f, 0.6f, 1});  // no texture: white times colour
    Draw(quad.Get(), nullptr);
    AddQuad(80, 16, 144, 32, {1, 1, 1, 1});  // two texels stretched, linear
    Draw(fullscreen.Get(), ramp.Get());
    AddQuad(160, 16, 176, 32, {1, 0, 0, 0.5f});  // half red over the clear
    Draw(normal.Get(), white.Get());
    AddQuad(192, 16, 208, 32, {0, 0.25f, 0, 1});  // green added to the clear
    Draw(intense.Get(), white.Get());
    AddQuad(300, 40, 301, 41, {1, 1, 0, 1});  // a single pixel: the half-pixel offset
    Draw(gui.Get(), nullptr);
    ASSERT_EQ(_device->EndScene(), Results::Ok);
    ReadBackBuffer();
    ASSERT_EQ(_width, 1024u);
    ASSERT_EQ(_height, 768u);
    ImageCodec::WritePngFile(std::string(CORVANE_BUILD_DIR) + "/platform_gfx_pixels.png", _pixels.data(), _width, _height);

    ExpectPixel(0, 0, {191, 127, 63}, 0, "clear");
    ExpectPixel(1023, 767, {191, 127, 63}, 0, "clear");
    for (uint32_t ty = 0; ty < 4; ++ty) {
        for (uint32_t tx = 0; tx < 3 + (ty < 3); ++tx) {
            uint32_t t = texels[ty * 4 + tx];
            for (uint32_t corner : {0u, 3u}) {
                ExpectPixel(16 + tx * 4 + corner, 16 + ty * 4 + corner, {static_cast<int>(t & 0xFF), static_cast<int>(t >> 8 & 0xFF),
                                                                         static_cast<int>(t >> 16 & 0xFF)},
                            0, "gui texel");
            }
        }
    }
    ExpectPixel(28, 28, {(0 + 191) / 2, (0 + 127) / 2, (255 + 63) / 2}, 2, "gui texel with half alpha");
    ExpectPixel(15, 16, {191, 127, 63}, 0, "left of the gui quad");
    ExpectPixel(16, 15, {191, 127, 63}, 0, "above the gui quad");
    ExpectPixel(32, 31, {191, 127, 63}, 0, "right of the gui quad");
    ExpectPixel(31, 32, {191, 127, 63}, 0, "below the gui quad");
    ExpectPixel(48, 16, {153, 102, 51}, 1, "quad without texture");
    ExpectPixel(63, 31, {153, 102, 51}, 1, "quad without texture");
    ExpectPixel(88, 20, {0, 0, 0}, 0, "fullscreen, clamped black end");
    ExpectPixel(136, 20, {255, 255, 255}, 0, "fullscreen, clamped white end");
    ExpectPixel(112, 20, {131, 131, 131}, 2, "fullscreen, linear middle");
    ExpectPixel(168, 24, {(0 + 191) / 2, (0 + 127) / 2, (255 + 63) / 2}, 2, "normal particle");
    ExpectPixel(200, 24, {191, 127 + 64, 63}, 2, "intense particle");
    ExpectPixel(300, 40, {0, 255, 255}, 0, "single pixel");
    ExpectPixel(299, 40, {191, 127, 63}, 0, "left of the single pixel");
    ExpectPixel(301, 40, {191, 127, 63}, 0, "right of the single pixel");
    ExpectPixel(300, 39, {191, 127, 63}, 0, "above the single pixel");
    ExpectPixel(300, 41, {191, 127, 63}, 0, "below the single pixel");
}

TEST_F(GlDeviceTest, BackBufferKeepsTheFrameAndCopiesIntoOpaqueTexture) {
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0x00102030u, 1.0f, 0), Results::Ok);
    Rect corner{0, 0, 10, 10};
    ASSERT_EQ(_device->Clear(1, &corner, ClearFlags::Target, 0xFFA0B0C0u, 1.0f, 0), Results::Ok);
    ASSERT_EQ(_device->Present(), Results::Ok);
    ReadBackBuffer();
    ExpectPixel(5, 5, {0xC0, 0xB0, 0xA0}, 0, "after present");
    ExpectPixel(10, 10, {0x30, 0x20, 0x10}, 0, "after present");

    // The copy the UI renderer and the page turns make of the back buffer.
    Ref<Texture> copy;
    ASSERT_EQ(Extensions::CreateTexture(_device.Get(), 1024, 768, 1, Usage::RenderTarget, Format::X8R8G8B8, Pool::Default, copy.Out()),
              Results::Ok);
    SurfaceDesc desc;
    copy->GetLevelDesc(0, desc);
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.height, 768u);
    Ref<Surface> back;
    Ref<Surface> level;
    ASSERT_EQ(_device->GetBackBuffer(0, 0, BackBufferType::Mono, back.Out()), Results::Ok);
    ASSERT_EQ(copy->GetSurfaceLevel(0, level.Out()), Results::Ok);
    ASSERT_EQ(_device->StretchRect(back.Get(), nullptr, level.Get(), nullptr, TextureFilter::None), Results::Ok);
    LockedRect locked;
    EXPECT_EQ(copy->LockRect(0, locked, nullptr, 0), Results::InvalidCall);  // render targets are not lockable

    // Drawn with alpha blending, the copy must be opaque although the clear's alpha was 0.
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    Ref<Effect> gui = LoadEffect("gui");
    AddQuad(0, 0, 1024, 768, {1, 1, 1, 1});
    Draw(gui.Get(), copy.Get());
    ReadBackBuffer();
    ExpectPixel(5, 5, {0xC0, 0xB0, 0xA0}, 0, "copy drawn back");
    ExpectPixel(500, 500, {0x30, 0x20, 0x10}, 0, "copy drawn back");
}

TEST_F(GlDeviceTest, UnlockUploadsOnlyTheLockedRows) {
    Ref<Texture> texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu));  // blue
    // Lock the middle rows and paint the whole level: only rows 1 and 2 may reach the GPU.
    Rect rows{0, 1, 4, 3};
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, &rows, 0), Results::Ok);
    EXPECT_EQ(texture->LockRect(0, locked, &rows, 0), Results::InvalidCall);  // one lock at a time
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, "\x00\xFF\x00\xFF", 4);  // green
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), Results::Ok);
    Ref<Effect> gui = LoadEffect("gui");
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Results::Ok);
    AddQuad(0, 0, 4, 4, {1, 1, 1, 1});
    Draw(gui.Get(), texture.Get());
    ReadBackBuffer();
    ExpectPixel(0, 0, {255, 0, 0}, 0, "row 0 unchanged");
    ExpectPixel(2, 1, {0, 255, 0}, 0, "row 1 locked");
    ExpectPixel(3, 2, {0, 255, 0}, 0, "row 2 locked");
    ExpectPixel(1, 3, {255, 0, 0}, 0, "row 3 unchanged");

    // Rectangles outside level 0 fail, as the alpha-mask loader relies on.
    const Rect outside[] = {{0, 0, 5, 4}, {0, 0, 4, 5}, {-1, 0, 2, 2}, {2, 2, 2, 3}, {3, 1, 2, 2}};
    for (const Rect& r : outside) {
        EXPECT_EQ(texture->LockRect(0, locked, &r, 0), Results::InvalidCall);
    }
    EXPECT_EQ(texture->LockRect(1, locked, nullptr, 0), Results::InvalidCall);
}

TEST_F(GlDeviceTest, ResetResizesTheBackBufferAndQueryCompletes) {
    PresentParameters p;
    p.backBufferWidth = 1280;
    p.backBufferHeight = 1024;
    p.backBufferFormat = Format::X8R8G8B8;
    p.windowed = true;
    p.deviceWindow = _window;
    ASSERT_EQ(_device->TestCooperativeLevel(), Results::Ok);
    ASSERT_EQ(_device->Reset(p), Results::Ok);
    Viewport viewport;
    _device->GetViewport(viewport);
    EXPECT_EQ(viewport, (Viewport{0, 0, 1280, 1024, 0.0f, 1.0f}));
    ASSERT_EQ(_device->Clear(0, nullptr, ClearFlags::Target, 0xFF112233u, 1.0f, 0), Results::Ok);
    ReadBackBuffer();
    EXPECT_EQ(_width, 1280u);
    EXPECT_EQ(_height, 1024u);
    ExpectPixel(1279, 1023, {0x33, 0x22, 0x11}, 0, "after reset");

    Ref<Query> query;
    ASSERT_EQ(_device->CreateQuery(QueryType::Event, query.Out()), Results::Ok);
    ASSERT_EQ(query->Issue(IssueFlags::End), Results::Ok);
    Result r = Results::False;
    for (int i = 0; i < 1000000 && r == Results::False; ++i) {
        r = query->GetData(nullptr, 0, GetDataFlags::Flush);
    }
    EXPECT_EQ(r, Results::Ok);
}

TEST_F(GlDeviceTest, RefusesDrawsThatReadPastTheBuffer) {
    // Only a position of four floats, read with an 8-byte stride: the element
    // reaches 8 bytes beyond its vertex's stride.
    const VertexElement wide[] = {{0, 0, DeclType::Float4, 0, DeclUsage::Position, 0}, kDeclEnd};
    Ref<VertexDeclaration> wideDeclaration;
    ASSERT_EQ(_device->CreateVertexDeclaration(wide, wideDeclaration.Out()), Results::Ok);
    const uint32_t bufferBytes = 16384 * sizeof(Vertex);
    struct Case {
        const char* why;
        VertexDeclaration* declaration;
        uint32_t stride;
        uint32_t startVertex;
        uint32_t primitives;
        Result expected;
    };
    const Case cases[] = {
        {"last vertices fit", _declaration.Get(), sizeof(Vertex), 16383 - 2, 1, Results::Ok},
        {"past the end", _declaration.Get(), sizeof(Vertex), 16380, 2, Results::InvalidCall},
        {"first vertex wraps the count", _declaration.Get(), sizeof(Vertex), 0xFFFFFFFFu, 1, Results::InvalidCall},
        {"vertex count wraps", _declaration.Get(), sizeof(Vertex), 0, 0x55555556u, Results::InvalidCall},
        {"element ends inside", wideDeclaration.Get(), 8, bufferBytes / 8 - 4, 1, Results::Ok},
        {"element beyond the stride ends outside", wideDeclaration.Get(), 8, bufferBytes / 8 - 3, 1, Results::InvalidCall},
        {"no declaration", nullptr, sizeof(Vertex), 0, 1, Results::InvalidCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        _device->SetStreamSource(0, _buffer.Get(), 0, c.stride);
        _device->SetVertexDeclaration(c.declaration);
        EXPECT_EQ(_device->DrawPrimitive(PrimitiveType::TriangleList, c.startVertex, c.primitives), c.expected);
    }
    _device->SetVertexDeclaration(_declaration.Get());
    EXPECT_EQ(_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Results::InvalidCall);
}

TEST_F(GlDeviceTest, RefusesAViewportBeyondTheTarget) {
    struct Case { Viewport viewport; Result expected; };
    const Case cases[] = {
        {{0, 0, 1024, 768, 0.0f, 1.0f}, Results::Ok},
        {{1, 0, 1024, 768, 0.0f, 1.0f}, Results::InvalidCall},
        {{0xFFFFFFFFu, 0, 2, 768, 0.0f, 1.0f}, Results::InvalidCall},  // x + width wraps to 1
        {{0, 0xFFFFFF00u, 1024, 0x200, 0.0f, 1.0f}, Results::InvalidCall},
        {{0, 0, 0, 768, 0.0f, 1.0f}, Results::InvalidCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewport.x) + "," + std::to_string(c.viewport.y) + " " + std::to_string(c.viewport.width) + " x " +
                     std::to_string(c.viewport.height));
        EXPECT_EQ(_device->SetViewport(c.viewport), c.expected);
    }
}
