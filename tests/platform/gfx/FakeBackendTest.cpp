/*
 * Checks the fake graphics backend itself: results scripted for a named call, the log of calls
 * with their arguments, a back buffer held in memory, and text, sprite and mouse objects that do
 * nothing. The fixture registers a window class, opens a window and makes the Direct3D object;
 * each test then creates its own device on them. Scripts and the log belong to the fixture's
 * backend, so nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/DirectInput.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/InputDevice.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"

using namespace Platform::Gfx;

namespace {

// The window class is given a procedure, but no test here looks at messages, so it answers 0 to
// whatever comes.
intptr_t Proc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return 0;
}

class FakeBackendTest : public ::testing::Test {
protected:
    // The class is registered before the window is created under its name. The back buffer gets
    // the window's size, 1024 x 768, and the copy test relies on those numbers.
    void SetUp() override {
        WindowClass cls;
        cls.className = "Tirrel3::MainWindow";
        cls.procedure = Proc;
        _backend.GetWindowSystem().RegisterClass(cls);
        _window = _backend.GetWindowSystem().CreateWindow(0, cls.className, "t", Style::Popup, 0, 0, 1024, 768, nullptr);
        _d3d = Ref<Direct3D>::Adopt(_backend.CreateDirect3D(32));
        _parameters.backBufferWidth = 1024;
        _parameters.backBufferHeight = 768;
        _parameters.backBufferFormat = Format::X8R8G8B8;
        _parameters.windowed = true;
    }

    // Declared first and so destroyed last: the Direct3D reference below is dropped while the
    // backend that made it still exists.
    FakeBackend _backend;
    WindowHandle _window = nullptr;
    Ref<Direct3D> _d3d;
    PresentParameters _parameters;
};

} // namespace

TEST_F(FakeBackendTest, ScriptedFailuresReachTheCaller) {
    CallLog& log = _backend.GetLog();
    // Script queues results under a call's name; each call uses up one, and once they are gone the
    // normal answer returns. That is why the same CreateDevice call fails first and then succeeds.
    // The fixture's own Direct3D object was made before this script and stays usable.
    log.Script("Backend::CreateDirect3D", {Results::Fail});
    EXPECT_EQ(_backend.CreateDirect3D(32), nullptr);
    log.Script("Direct3D::CreateDevice", {Results::InvalidCall});
    Ref<Device> device;
    EXPECT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, 0x24, _parameters, device.Out()), Results::InvalidCall);
    EXPECT_FALSE(device);
    ASSERT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, 0x24, _parameters, device.Out()), Results::Ok);
    EXPECT_EQ(_backend.GetDevice(), device.Get());

    // A lost device: lost, lost, then ready to reset, then fine.
    log.Script("Device::TestCooperativeLevel", {Results::DeviceLost, Results::DeviceLost, Results::DeviceNotReset});
    std::vector<Result> seen;
    // Three results are scripted and four calls made, so the last one shows the return to Ok.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(device->TestCooperativeLevel());
    }
    EXPECT_EQ(seen, (std::vector<Result>{Results::DeviceLost, Results::DeviceLost, Results::DeviceNotReset, Results::Ok}));
    log.Script("Device::CreateTexture", {Results::OutOfVideoMemory});
    Ref<Texture> texture;
    EXPECT_EQ(device->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Out()), Results::OutOfVideoMemory);
    log.Script("Query::GetData", {Results::False, Results::False});
    Ref<Query> query;
    ASSERT_EQ(device->CreateQuery(QueryType::Event, query.Out()), Results::Ok);
    query->Issue(IssueFlags::End);
    int spins = 0;
    // Spins as a caller waiting for the GPU would. It ends because only two False results are
    // queued and the third call gets the normal answer; a fake that answered False by itself would
    // hang the test here.
    while (query->GetData(nullptr, 0, GetDataFlags::Flush) == Results::False) {
        ++spins;
    }
    EXPECT_EQ(spins, 2);
    // This empties the reference and is not Device::Reset. The backend must then report no device,
    // although the query is still held: it keeps no reference of its own that would hold the
    // device alive.
    device.Reset();
    EXPECT_EQ(_backend.GetDevice(), nullptr);
    EXPECT_STREQ(ResultName(Results::DeviceNotReset), "D3DERR_DEVICENOTRESET");
    EXPECT_STREQ(ResultName(static_cast<Result>(0x80001234u)), "0x80001234");
}

TEST_F(FakeBackendTest, RecordsCallsWithArguments) {
    Ref<Device> device;
    ASSERT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, 0x24, _parameters, device.Out()), Results::Ok);
    // Drops the entries made while setting up, so that the whole log can be compared below.
    _backend.GetLog().Clear();
    // Colour parts are cut, not rounded: 0.5 x 255 = 127.5 gives 7F and 0.25 x 255 = 63.75 gives
    // 3F, so the log shows 0xFFFF7F3F, alpha first.
    device->Clear(0, nullptr, ClearFlags::Target, ColorValue(1.0f, 0.5f, 0.25f, 1.0f), 1.0f, 0);
    device->SetRenderState(RenderState::Lighting, 0);
    device->DrawPrimitive(PrimitiveType::TriangleList, 6, 2);
    device->Present();
    // Compares text, so the way arguments are printed is part of the check: flags and colours in
    // hex, render states and primitive types as decimal numbers, a null pointer as "null", and
    // 1.0f as "1".
    EXPECT_EQ(_backend.GetLog().Calls(), (std::vector<std::string>{
                                             "Device::Clear(0, null, 0x1, 0xFFFF7F3F, 1, 0)",
                                             "Device::SetRenderState(137, 0)",
                                             "Device::DrawPrimitive(4, 6, 2)",
                                             "Device::Present()",
                                         }));
}

// The fake's memory back buffer: clears land byte-exact, copies and locks work,
// so the engine's back-buffer copies can be checked without a GPU.
TEST_F(FakeBackendTest, BackBufferClearCopyAndTextureLocks) {
    Ref<Device> device;
    ASSERT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, 0x24, _parameters, device.Out()), Results::Ok);
    // Covers pixels 10 to 109 both ways, since 10 + 100 - 1 = 109. The clear is given no
    // rectangles and must still stop at these edges.
    Viewport viewport{10, 10, 100, 100, 0.0f, 1.0f};
    device->SetViewport(viewport);
    device->Clear(0, nullptr, ClearFlags::Target, 0xFF102030u, 1.0f, 0);
    Ref<Texture> copy;
    // Same size and format as the back buffer, so the StretchRect with null rectangles copies
    // pixel for pixel and positions stay comparable.
    ASSERT_EQ(Extensions::CreateTexture(device.Get(), 1024, 768, 1, Usage::RenderTarget, Format::X8R8G8B8, Pool::Default, copy.Out()),
              Results::Ok);
    Ref<Surface> back;
    Ref<Surface> level;
    device->GetBackBuffer(0, 0, BackBufferType::Mono, back.Out());
    copy->GetSurfaceLevel(0, level.Out());
    ASSERT_EQ(device->StretchRect(back.Get(), nullptr, level.Get(), nullptr, TextureFilter::None), Results::Ok);
    uint32_t w = 0;
    uint32_t h = 0;
    std::vector<uint8_t> pixels;
    ASSERT_EQ(Extensions::ReadSurface(level.Get(), w, h, pixels), Results::Ok);
    // Relies on rows packed without padding, four bytes a pixel: pixel (10, 10) starts at (10 x
    // 1024 + 10) x 4 = 41000. The bytes are copied out because the vector holds uint8_t, not whole
    // 32-bit values.
    auto at = [&](uint32_t x, uint32_t y) {
        uint32_t v = 0;
        std::memcpy(&v, &pixels[(y * w + x) * 4], 4);
        return v;
    };
    EXPECT_EQ(at(10, 10), 0xFF102030u);
    EXPECT_EQ(at(109, 109), 0xFF102030u);
    EXPECT_EQ(at(9, 10), 0u);  // outside the viewport
    EXPECT_EQ(at(110, 50), 0u);
    LockedRect locked;
    EXPECT_EQ(level->LockRect(locked, nullptr, 0), Results::InvalidCall);  // render targets read only

    Ref<Texture> managed;
    // Zero levels asks for the full chain. The longer side halves, rounding down, through 100, 50,
    // 25, 12, 6, 3 and 1, which makes seven.
    ASSERT_EQ(device->CreateTexture(100, 60, 0, 0, Format::A8R8G8B8, Pool::Managed, managed.Out()), Results::Ok);
    EXPECT_EQ(managed->GetLevelCount(), 7u);  // 100 x 60 down to 1 x 1
    Rect inside{0, 0, 100, 60};
    // Right and bottom are exclusive: 100 still fits a texture 100 wide, 101 does not. The refused
    // lock must leave the level unlocked, or the good lock after it would fail.
    Rect outside{0, 0, 101, 60};
    EXPECT_EQ(managed->LockRect(0, locked, &outside, 0), Results::InvalidCall);
    ASSERT_EQ(managed->LockRect(0, locked, &inside, 0), Results::Ok);
    // 100 pixels of 4 bytes each, with no padding at the end of a row.
    EXPECT_EQ(locked.pitch, 400);
    EXPECT_EQ(managed->UnlockRect(0), Results::Ok);
    EXPECT_EQ(managed->UnlockRect(0), Results::InvalidCall);  // not locked
}

TEST_F(FakeBackendTest, DebugTextAndMouseDeviceAreQuietNoOps) {
    Ref<Device> device;
    ASSERT_EQ(_d3d->CreateDevice(0, DeviceType::Hal, _window, 0x24, _parameters, device.Out()), Results::Ok);
    Ref<Font> font;
    Ref<Sprite> sprite;
    ASSERT_EQ(Extensions::CreateFont(device.Get(), 18, 0, 700, 0, false, 0xCD, 0, 3, 0, "Arial", font.Out()), Results::Ok);
    ASSERT_EQ(Extensions::CreateSprite(device.Get(), sprite.Out()), Results::Ok);
    EXPECT_EQ(font->PreloadGlyphs(32, 255), Results::Ok);
    EXPECT_EQ(sprite->Begin(SpriteFlags::AlphaBlend | SpriteFlags::SortTexture), Results::Ok);
    Rect r{512, 384, 512, 384};
    // The length 3 counts the closing zero of "hi". The fake draws nothing and reports a text
    // height of 0.
    EXPECT_EQ(font->DrawTextW(sprite.Get(), u"hi", 3, &r, 0x100, 0xFFFF7F00u), 0);
    EXPECT_EQ(sprite->End(), Results::Ok);

    // Runs the same steps on the fixture's fake and on whichever backend is current, so that both
    // give a caller the same quiet mouse.
    for (Backend* b : {static_cast<Backend*>(&_backend), &Backend::Current()}) {
        Ref<DirectInput> input;
        ASSERT_EQ(b->CreateDirectInput(0x0800, input.Out()), Results::Ok);
        Ref<InputDevice> mouse;
        ASSERT_EQ(input->CreateDevice(InputDeviceKind::SystemMouse, mouse.Out()), Results::Ok);
        EXPECT_EQ(mouse->SetDataFormat(MouseDataFormat()), Results::Ok);
        EXPECT_EQ(mouse->SetCooperativeLevel(_window, InputCooperation::NonExclusive | InputCooperation::Foreground | InputCooperation::NoWinKey),
                  Results::Ok);
        EXPECT_EQ(mouse->Acquire(), Results::Ok);
        InputDeviceItem items[16];
        // Goes in as the room in items and comes out as the number of events read, so 16 must turn
        // into 0.
        uint32_t count = 16;
        EXPECT_EQ(mouse->GetDeviceData(sizeof(InputDeviceItem), items, count, 0), Results::Ok);
        EXPECT_EQ(count, 0u);
    }
    // Scripted only after the loop, whose GetDeviceData calls would otherwise use up the overflow.
    _backend.GetLog().Script("InputDevice::GetDeviceData", {Results::InputBufferOverflow});
    Ref<DirectInput> input;
    _backend.CreateDirectInput(0x0800, input.Out());
    Ref<InputDevice> mouse;
    input->CreateDevice(InputDeviceKind::SystemMouse, mouse.Out());
    uint32_t count = 16;
    // The scripted result comes back even though no item array is passed, so a caller's overflow
    // handling can be tested without making any events.
    EXPECT_EQ(mouse->GetDeviceData(20, nullptr, count, 0), Results::InputBufferOverflow);
}
