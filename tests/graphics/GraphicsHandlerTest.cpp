/*
 * Runs the graphics interface, its handler and the display together on a fake backend, from setup
 * through frames and messages to closing. Start opens the interface and creates the display but
 * leaves it closed, so a test can set its wishes first; opening the display then sets up window
 * and device. DoWork runs one frame, Send and SendWait carry messages to the handler, and the call
 * log shows what reached the window system and Direct3D. A second fixture adds the IO side, so
 * that textures can really be loaded.
 */
#include "graphics/GraphicsHandler.h"

#include "GraphicsTestSupport.h"
#include "foundation/core/CoreServer.h"
#include "graphics/AntiAliasQuality.h"
#include "graphics/AudioInit.h"
#include "graphics/Display.h"
#include "graphics/GetCurrentDisplayMode.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/SetCursorElement.h"
#include "graphics/SetFullScreen.h"
#include "graphics/SetSystemCursor.h"
#include "graphics/SetupGraphics.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "render/GrayScaleTexture.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceLoader.h"
#include "render/ResourceManager.h"
#include "render/SharedResourceServer.h"
#include "render/Texture.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"
#include "support/WaitFor.h"
#include "video/VideoServer.h"

#include <gtest/gtest.h>

namespace {

namespace Gfx = Platform::Gfx;

// The graphics interface and the display on the fake, as the graphics
// feature opens them.
class GraphicsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(GraphicsTest::Monitor(1920, 1080)); }
    // Kept apart from SetUp so that a test can call TearDown and start again on another monitor.
    // The fake must be current before the interface is created and opened.
    void Start(const Gfx::DisplayFacts& facts) {
        _backend = std::make_unique<Gfx::FakeBackend>(facts);
        _scope = std::make_unique<Gfx::ScopedBackend>(*_backend);
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetPortrait(false);
    }
    // The interface is closed while the fake is still current. A test that has closed it itself
    // sets the pointer to null, and the check then keeps it from being closed twice.
    void TearDown() override {
        _display = nullptr;
        if (_graphics) {
            _graphics->Close();
        }
        _graphics = nullptr;
        _scope.reset();
        _backend.reset();
    }
    Gfx::CallLog& Log() { return _backend->GetLog(); }
    // Goes through the interface and its handler, so it can be used only between Start and the
    // closing of the interface.
    CoreGraphics::DisplayDevice& Device() { return *_graphics->GetHandler()->GetDisplayDevice(); }

    // The recorder and the shader data come first, so they are there before the fake and the
    // interface and are destroyed after them.
    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    std::unique_ptr<Gfx::FakeBackend> _backend;
    std::unique_ptr<Gfx::ScopedBackend> _scope;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
};

TEST_F(GraphicsHandlerTest, ClassesAreRegistered) {
    // Each row gives the class name, its four-character code and the direct parent. The parents
    // form chains, so CoreGraphics::DisplayDevice leads over the Direct3D9 and Win32 classes to
    // Base::DisplayDeviceBase.
    const TestSupport::RegisteredClass classes[] = {
        {"Graphics::GraphicsInterface", "GRIF", "Core::RefCounted"},
        {"Graphics::GraphicsHandler", "GHDL", "Messaging::Handler"},
        {"Graphics::Display", "DISP", "Core::RefCounted"},
        {"Graphics::SetupGraphics", "supg", "Messaging::Message"},
        {"Graphics::SetSystemCursor", "SSCU", "Messaging::Message"},
        {"Graphics::SetFullScreen", "SFSC", "Messaging::Message"},
        {"Graphics::GetCurrentDisplayMode", "gdm1", "Messaging::Message"},
        {"Graphics::AudioInit", "AINI", "Messaging::Message"},
        {"Graphics::MagicChangeImage", "mgci", "Messaging::Message"},
        {"Graphics::SetCursorElement", "SCEL", "Messaging::Message"},
        {"Graphics::LinkElementToCursor", "letc", "Messaging::Message"},
        {"Graphics::UnLinkElementFromCursor", "ulet", "Messaging::Message"},
        {"Base::DisplayDeviceBase", "DSDB", "Core::RefCounted"},
        {"Win32::Win32DisplayDevice", "W32D", "Base::DisplayDeviceBase"},
        {"Direct3D9::D3D9DisplayDevice", "D9DD", "Win32::Win32DisplayDevice"},
        {"CoreGraphics::DisplayDevice", "DDVC", "Direct3D9::D3D9DisplayDevice"},
        {"CoreGraphics::DisplayEventHandler", "DSEH", "Core::RefCounted"},
        {"Base::RenderDeviceBase", "RNDB", "Core::RefCounted"},
        {"Direct3D9::D3D9RenderDevice", "D9RD", "Base::RenderDeviceBase"},
        {"CoreGraphics::RenderDevice", "RDVC", "Direct3D9::D3D9RenderDevice"},
        {"Base::RenderTargetBase", "RTGB", "Core::RefCounted"},
        {"Direct3D9::D3D9RenderTarget", "D9RT", "Base::RenderTargetBase"},
        {"CoreGraphics::RenderTarget", "RTGT", "Direct3D9::D3D9RenderTarget"},
    };
    for (const auto& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST_F(GraphicsHandlerTest, DoWorkBeforeSetupTouchesNothing) {
    // Opening the interface may have made calls already; emptying the log leaves those of the one
    // frame.
    Log().Clear();
    _graphics->DoWork();
    EXPECT_TRUE(Log().Calls().empty());
    // Before setup the mode is the device's default and there is no window.
    Ptr<Graphics::GetCurrentDisplayMode> mode = Graphics::GetCurrentDisplayMode::Create();
    _graphics->SendWait(mode);
    EXPECT_TRUE(mode->Handled());
    EXPECT_EQ(mode->GetDisplayMode().GetWidth(), 1024);
    Ptr<Graphics::AudioInit> audio = Graphics::AudioInit::Create();
    _graphics->SendWait(audio);
    EXPECT_EQ(audio->GetWindowHandle(), nullptr);
}

// No wish is set apart from the fixture's portrait flag, so this fixes the defaults: full screen,
// no vertical sync and the standard title.
TEST_F(GraphicsHandlerTest, OpenDefaultsToStretchedFullScreenWithoutSync) {
    _display->Open();
    EXPECT_TRUE(_display->IsOpen());
    EXPECT_TRUE(_display->IsFullscreen());
    EXPECT_EQ(_display->GetDisplayMode().GetWidth(), 1920);
    EXPECT_FLOAT_EQ(_display->GetDisplayMode().GetBorderX(), 240.0f);
    EXPECT_EQ(_backend->GetFakeWindows().GetTitle(Device().GetWindowHandle()), "Brisklow game");
    // Always a windowed device, at the monitor size, immediate, flip, D16.
    const std::vector<std::string> created = Log().Calls("Direct3D::CreateDevice");
    ASSERT_EQ(created.size(), 1u);
    // The text is the logged argument list, compared as a whole piece, so a change to how the log
    // writes arguments breaks it as surely as a change of the device.
    EXPECT_NE(created[0].find("0x24, 1920, 1080, 22, 0, true, 2, 0x80000000, true, 80"), std::string::npos) << created[0];
    const Gfx::PresentParameters& p = _backend->GetDevice()->GetPresentParameters();
    EXPECT_EQ(p.flags, 0u);
    // The device draws into the display's window, and the audio side is given the same handle
    // below.
    EXPECT_EQ(p.deviceWindow, Device().GetWindowHandle());
    Ptr<Graphics::AudioInit> audio = Graphics::AudioInit::Create();
    _graphics->SendWait(audio);
    EXPECT_EQ(audio->GetWindowHandle(), Device().GetWindowHandle());
}

TEST_F(GraphicsHandlerTest, WindowedDeviceIsAlways1024By768) {
    _display->SetFullscreen(false);
    _display->SetVerticalSync(true);
    _display->SetWindowTitle("Corvane");
    _display->Open();
    EXPECT_FALSE(_display->IsFullscreen());
    const std::vector<std::string> created = Log().Calls("Direct3D::CreateDevice");
    ASSERT_EQ(created.size(), 1u);
    // Against the full screen test the size falls to 1024 x 768 and the interval goes from
    // 0x80000000 to 0x0, because vertical sync is on. The sixth value stays true in both, as full
    // screen too uses a windowed device.
    EXPECT_NE(created[0].find("0x24, 1024, 768, 22, 1, true, 2, 0x0, true, 80"), std::string::npos) << created[0];
    EXPECT_EQ(_backend->GetFakeWindows().GetTitle(Device().GetWindowHandle()), "Corvane");
}

TEST_F(GraphicsHandlerTest, WindowOpensWherePlacedAndComesBackThere) {
    struct Case {
        // The flag decides, not the position: 0, 0 without it is centred at 445, 143, and with it
        // the window opens in the corner.
        bool placed;
        int32_t x, y;
        Gfx::Rect expected;  // outer rectangle of the 1024 x 768 caption window
    };
    const Case cases[] = {
        {false, 0, 0, {445, 143, 445 + 1030, 143 + 794}},  // centred on 1920 x 1080
        {true, 40, 30, {40, 30, 40 + 1030, 30 + 794}},
        {true, 0, 0, {0, 0, 1030, 794}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed << " " << c.x << "," << c.y);
        // SetUp has already started a fake and an interface, so even the first round has to take
        // them down.
        TearDown();
        Start(GraphicsTest::Monitor(1920, 1080));
        CoreGraphics::DisplayMode mode;
        mode.SetXPos(c.x);
        mode.SetYPos(c.y);
        _display->SetDisplayMode(mode);
        _display->SetWindowPlaced(c.placed);
        _display->SetFullscreen(false);
        _display->Open();
        Gfx::Rect rect;
        _backend->GetFakeWindows().GetWindowRect(Device().GetWindowHandle(), rect);
        EXPECT_EQ(rect, c.expected);
        // Full screen and back must land on the rectangle the window opened with, also when that
        // place was asked for and not worked out.
        Device().SetFullscreen(true);
        Device().SetFullscreen(false);
        _backend->GetFakeWindows().GetWindowRect(Device().GetWindowHandle(), rect);
        EXPECT_EQ(rect, c.expected);
    }
}

// Follows one device through four frames: a normal one, one while it is lost, one that resets it
// and one that draws again. Each frame pumps messages first or last, but draws and presents only
// when the device is ready at its start.
TEST_F(GraphicsHandlerTest, FramesSkipWhileTheDeviceIsLost) {
    _display->Open();
    Log().Clear();
    _graphics->DoWork();
    EXPECT_EQ(Log().Count("Device::BeginScene"), 1u);
    EXPECT_EQ(Log().Count("Device::Present"), 1u);
    EXPECT_EQ(Log().Count("Query::Issue"), 1u);

    Log().Clear();
    Log().Script("Device::TestCooperativeLevel", {Gfx::Results::DeviceLost});
    // Gives the pump something to deliver, so that the dispatch count can show the window is
    // served even when nothing is drawn.
    _backend->GetFakeWindows().Post({Device().GetWindowHandle(), Gfx::Msg::Paint, 0, 0, 0});
    _graphics->DoWork();
    EXPECT_EQ(Log().Count("WindowSystem::DispatchMessage"), 1u);  // pumped all the same
    EXPECT_EQ(Log().Count("Device::BeginScene"), 0u);
    EXPECT_EQ(Log().Count("Device::EndScene"), 0u);
    EXPECT_EQ(Log().Count("Device::Present"), 0u);

    // Ready to reset: the reset happens inside BeginFrame, which still draws nothing.
    Ptr<CoreGraphics::RenderTarget> before = _graphics->GetHandler()->GetRenderDevice()->GetDefaultRenderTarget();
    Log().Clear();
    Log().Script("Device::TestCooperativeLevel", {Gfx::Results::DeviceNotReset});
    _graphics->DoWork();
    EXPECT_EQ(Log().Count("Device::Reset"), 1u);
    EXPECT_EQ(Log().Count("Device::BeginScene"), 0u);
    EXPECT_EQ(Log().Count("Device::Present"), 0u);
    // The reset makes a new default render target, so a pointer must not be kept across it. The
    // old one is still held here, so the new one cannot have the same address and the comparison
    // is sound.
    EXPECT_NE(_graphics->GetHandler()->GetRenderDevice()->GetDefaultRenderTarget(), before);

    Log().Clear();
    _graphics->DoWork();
    EXPECT_EQ(Log().Count("Device::BeginScene"), 1u);
    EXPECT_EQ(Log().Count("Device::Present"), 1u);
}

// The messages run in one sequence and build on each other: the display is windowed until the
// switch in the middle, and the checks after it expect full screen.
TEST_F(GraphicsHandlerTest, MessageTable) {
    _display->SetFullscreen(false);
    _display->Open();
    Gfx::FakeWindowSystem& windows = _backend->GetFakeWindows();
    struct CursorCase {
        bool visible;
        const char* name;
        uint32_t cursor;
    };
    // Names are compared exactly, case included. A name that is not known, or an empty one, gives
    // the arrow, while a hidden cursor gives 0 whatever its name.
    const CursorCase cursors[] = {
        {true, "IDC_HAND", Gfx::SystemCursor::Hand},
        {true, "idc_hand", Gfx::SystemCursor::Arrow},
        {true, "", Gfx::SystemCursor::Arrow},
        {false, "IDC_HAND", 0},
    };
    for (const CursorCase& c : cursors) {
        SCOPED_TRACE(c.name);
        Ptr<Graphics::SetSystemCursor> m = Graphics::SetSystemCursor::Create();
        m->SetVisible(c.visible);
        m->SetCursorName(c.name);
        EXPECT_TRUE(_graphics->Send(m));
        // Send carries the message out at once, as the next line shows, but does not mark it as
        // handled. SendWait does.
        EXPECT_FALSE(m->Handled());
        EXPECT_EQ(Gfx::WindowSystemBase::CursorId(windows.GetCurrentCursor()), c.cursor);
    }

    Ptr<Graphics::SetFullScreen> same = Graphics::SetFullScreen::Create();
    same->SetFullscreen(false);
    Log().Clear();
    EXPECT_TRUE(_graphics->Send(same));
    // A wish for the state the display is already in must not reach the device, since a real
    // switch costs a reset.
    EXPECT_TRUE(Log().Calls().empty());
    Ptr<Graphics::SetFullScreen> full = Graphics::SetFullScreen::Create();
    full->SetFullscreen(true);
    EXPECT_TRUE(_graphics->Send(full));
    EXPECT_TRUE(Device().IsFullscreen());
    // The switch runs a device loss and reset around the window change.
    EXPECT_EQ(Log().Count("Device::Reset"), 1u);

    Ptr<Graphics::GetCurrentDisplayMode> mode = Graphics::GetCurrentDisplayMode::Create();
    _graphics->SendWait(mode);
    EXPECT_TRUE(mode->GetDisplayMode().IsFullscreen());
    EXPECT_EQ(mode->GetDisplayMode().GetWidth(), 1920);

    // Without the UI side linked in, nobody knows the cursor element.
    EXPECT_FALSE(_graphics->Send(Graphics::SetCursorElement::Create()));
    // Send answers false when no handler takes the message, and a plain base message is one nobody
    // knows.
    EXPECT_FALSE(_graphics->Send(Messaging::Message::Create()));

    // A second setup is refused with a warning and changes nothing.
    Ptr<Graphics::SetupGraphics> again = Graphics::SetupGraphics::Create();
    Log().Clear();
    _graphics->SendWait(again);
    EXPECT_TRUE(Log().Calls("Direct3D::CreateDevice").empty());
    // The refused message still brings back the present state, which is full screen since the
    // switch above.
    EXPECT_TRUE(again->GetResultFullscreen());
    EXPECT_NE(_reports.Printed().find("SetupGraphics ignored"), std::string::npos);
}

// A loading screen crops the copy of the last frame with the display mode's
// borders. While the window still shows another size than the one asked for
// (a switch the window manager has not applied yet), or a size no one asked
// for, that frame was fitted into the size shown: so is the answer.
TEST_F(GraphicsHandlerTest, TheDisplayModeAnsweredIsThatOfThePictureTheWindowShows) {
    // The monitor of the fixture has side bars; this test needs one with bars above and below, so
    // it starts over on 1280 x 1024.
    TearDown();
    Start(GraphicsTest::Monitor(1280, 1024));
    _display->SetFullscreen(false);
    _display->Open();
    // The handle is taken once and used in every round, as the rounds share one window and switch
    // it to and fro.
    const Gfx::WindowHandle window = Device().GetWindowHandle();
    // 1024 x 736: the picture 981.33 wide, 21.33 pixels of bar on each side.
    const float sideBar = 64.0f / 3.0f;
    // The rounds depend on their order, since each begins in the state the one before left. Full
    // screen on 1280 x 1024 has a picture 960 high, bars of 32 and so v = 32 / 1024 = 0.03125; a
    // shown size of 1024 x 736 gives u = 21.33 / 1024, about 0.0208.
    const struct {
        const char* name;
        bool fullscreen;
        int32_t shownWidth, shownHeight;
        float u, v;  // the crop's left and top, as fractions of the copy
    } cases[] = {
        {"a window", false, 1024, 768, 0.0f, 0.0f},
        {"full screen asked, the window still shows 1024 x 768", true, 1024, 768, 0.0f, 0.0f},
        {"full screen", true, 1280, 1024, 0.0f, 32.0f / 1024.0f},
        {"a panel over the full screen's bottom rows", true, 1024, 736, sideBar / 1024.0f, 0.0f},
        {"a window asked, the window still shows 1280 x 1024", false, 1280, 1024, 0.0f, 32.0f / 1024.0f},
        {"a panel over the window's bottom rows", false, 1024, 736, sideBar / 1024.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the switch, so that the window goes on showing this size whatever the switch
        // asks for. That is how the second round gets full screen with a 1024 x 768 picture and no
        // bars.
        _backend->GetFakeWindows().SetShownSize(window, c.shownWidth, c.shownHeight);
        Ptr<Graphics::SetFullScreen> full = Graphics::SetFullScreen::Create();
        full->SetFullscreen(c.fullscreen);
        _graphics->SendWait(full);
        Ptr<Graphics::GetCurrentDisplayMode> query = Graphics::GetCurrentDisplayMode::Create();
        _graphics->SendWait(query);
        const CoreGraphics::DisplayMode& mode = query->GetDisplayMode();
        EXPECT_EQ(mode.IsFullscreen(), c.fullscreen);
        // What a loading screen needs is the share of the copy to cut off, so the border is
        // divided by the width of the same answer; border and size have to belong together.
        EXPECT_NEAR(mode.GetBorderX() / static_cast<float>(mode.GetWidth()), c.u, 1e-6f);
        EXPECT_NEAR(mode.GetBorderY() / static_cast<float>(mode.GetHeight()), c.v, 1e-6f);
    }
}

// Nothing was set up, so closing must not touch a window or a device. The three instances are gone
// once the last pointer to the interface is released.
TEST_F(GraphicsHandlerTest, CloseWithoutSetupClosesNoDevice) {
    Log().Clear();
    _graphics->Close();
    _graphics = nullptr;
    EXPECT_TRUE(Log().Calls().empty());
    EXPECT_EQ(CoreGraphics::RenderDevice::Instance(), nullptr);
    EXPECT_EQ(CoreGraphics::DisplayDevice::Instance(), nullptr);
    EXPECT_EQ(Graphics::GraphicsInterface::Instance(), nullptr);
}

// Texture handles through the IO thread, as the application runs them.
class GraphicsHandlerResourcesTest : public GraphicsHandlerTest {
protected:
    // The IO side opens before the graphics and closes after them, as loads under way in the
    // graphics go through it.
    void SetUp() override {
        _io->Open();
        GraphicsHandlerTest::SetUp();
    }
    void TearDown() override {
        GraphicsHandlerTest::TearDown();
        _io->Close();
    }
    // Made with the fixture, after the members of the base class and before SetUp runs, and
    // destroyed before them.
    Ptr<IO::IoInterface> _io = IO::IoInterface::Create();
};

TEST_F(GraphicsHandlerResourcesTest, ManagerOpensWithTheTextureMappersPreparesEachFrameAndClosesLast) {
    // Created with the handler, opened only with the devices.
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(_graphics->GetHandler()->GetResourceManager(), manager);
    EXPECT_NE(Resources::SharedResourceServer::Instance(), nullptr);
    ASSERT_NE(WonderVideo::VideoServer::Instance(), nullptr);
    EXPECT_TRUE(WonderVideo::VideoServer::Instance()->IsOpen());
    // The manager exists but is still closed at this point; opening the display is what opens it,
    // so handles are made only after that.
    EXPECT_FALSE(manager->IsOpen());
    _display->SetFullscreen(false);
    _display->Open();
    EXPECT_TRUE(manager->IsOpen());

    // Both texture classes have a mapper; their loads finish in the frames'
    // prepare step.
    std::vector<uint8_t> png;
    // Four by four pixels of four bytes each, 64 bytes in all.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0x80);
    ASSERT_EQ(Gfx::ImageCodec::EncodePng(pixels.data(), 4, 4, png), Gfx::Results::Ok);
    ASSERT_TRUE(IO::IoServer::Instance()->CreateDirectory(IO::URI("root:export_win32/textures")));
    for (const char* name : {"a.png", "b.png"}) {
        // The files go into the sandbox folder where the tex: names used below are looked up.
        ASSERT_TRUE(TestSupport::WriteFile(_shaderData.GetSandbox() / (std::string("export_win32/textures/") + name),
                                           std::string(png.begin(), png.end())));
    }
    // Each class is paired with a file of its own but the same picture, so a difference in the
    // loaded type comes from the class asked for.
    const std::pair<const Core::Rtti*, const char*> classes[] = {{&CoreGraphics::Texture::RTTI, "tex:a.png"},
                                                                 {&CoreGraphics::GrayScaleTexture::RTTI, "tex:b.png"}};
    std::vector<Ptr<Resources::ManagedResource>> handles;
    for (const auto& [textureClass, id] : classes) {
        Ptr<Resources::ManagedResource> handle = manager->CreateManagedResource(*textureClass, id);
        ASSERT_TRUE(handle.IsValid());
        EXPECT_TRUE(handle->IsInstanceOf(Resources::ManagedTexture::RTTI));
        // The handle is there at once, while its resource stays empty until the load is finished.
        EXPECT_FALSE(handle->GetResource().IsValid());
        handles.push_back(handle);
    }
    // Every try runs a frame, because a finished load is taken over in the frame's prepare step.
    // Waiting without DoWork would never see the resources arrive.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        _graphics->DoWork();
        return handles[0]->GetResource().IsValid() && handles[1]->GetResource().IsValid();
    }));
    EXPECT_TRUE(handles[0]->GetResource()->IsInstanceOf(CoreGraphics::Texture::RTTI));
    EXPECT_TRUE(handles[1]->GetResource()->IsInstanceOf(CoreGraphics::GrayScaleTexture::RTTI));

    _graphics->Close();
    _graphics = nullptr;
    // The test still holds its handles here, and the manager has to go all the same.
    EXPECT_EQ(Resources::ResourceManager::Instance(), nullptr);
    EXPECT_EQ(Resources::SharedResourceServer::Instance(), nullptr);
    EXPECT_EQ(WonderVideo::VideoServer::Instance(), nullptr);
}

TEST(AntiAliasQualityTest, NamesAreExact) {
    using CoreGraphics::AntiAliasQuality;
    EXPECT_EQ(AntiAliasQuality::FromString("None"), 0u);
    EXPECT_EQ(AntiAliasQuality::FromString("Low"), 1u);
    EXPECT_EQ(AntiAliasQuality::FromString("Medium"), 2u);
    EXPECT_EQ(AntiAliasQuality::FromString("High"), 3u);
    // A wrong name ends the program with code 3, so the call runs in a child process and the test
    // itself goes on.
    EXPECT_EXIT(AntiAliasQuality::FromString("medium"), ::testing::ExitedWithCode(3), "Invalid antialias quality string 'medium'!");
    // The name must appear in the message letter for letter, which shows that it is inserted as
    // text and not read as a format.
    EXPECT_EXIT(AntiAliasQuality::FromString("%s%n"), ::testing::ExitedWithCode(3), "string '%s%n'");
}

} // namespace
