/*
 * Tests how the graphics feature unit turns command-line options into display settings, and how a
 * request to close its window becomes the game server's quit flag. The option tests apply a line
 * to a fresh display and compare the result with a table, with no game server involved. The window
 * tests attach a unit to an open server and run frames by hand, since the request is taken up
 * during a frame. Quitting merely sets the flag; the fixture's destructor closes the server.
 */
#include "game/GraphicsFeatureUnit.h"

#include "game/GameServer.h"
#include "graphics/Display.h"
#include "graphics/display/DisplayDevice.h"
#include "graphics/input/InputServer.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"
#include "support/ClassRegistration.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

#include <gtest/gtest.h>

namespace {

// Applies the line to a newly created display, so options the line leaves out show their defaults.
Ptr<Graphics::Display> ConfiguredDisplay(const char* line) {
    Ptr<Graphics::Display> display = Graphics::Display::Create();
    GraphicsFeatureUnit::ApplyDisplayOptions(Util::CommandLineArgs(Util::String(line)), *display);
    return display;
}

TEST(GraphicsFeatureUnitTest, IsRegistered) {
    TestSupport::ExpectRegistered({"GraphicsFeatureUnit", "FGFX", "FeatureUnit"});
}

TEST(GraphicsFeatureUnitTest, DisplayOptions) {
    struct Case {
        const char* line;
        int x, y;
        bool placed;  // the window opens at x, y rather than centred
        float ratio;
        bool fullscreen, alwaysOnTop, vsync;
        uint32_t quality;
    };
    const float fourThirds = 1024.0f / 768.0f;
    // One coordinate is enough to count as placed: "-y 12" leaves x at 0 and sets placed, while
    // "-x" without a value leaves the window centred. For antialiasing, Medium gives 2, High gives
    // 3, and a missing name keeps 0.
    const Case cases[] = {
        {"corvane", 0, 0, false, fourThirds, false, false, false, 0},
        {"corvane -x 40 -y 30 -w 800 -h 600", 40, 30, true, fourThirds, false, false, false, 0},  // -w, -h ignored
        {"corvane -x 0 -y 0", 0, 0, true, fourThirds, false, false, false, 0},                    // the corner, not the centre
        {"corvane -y 12", 0, 12, true, fourThirds, false, false, false, 0},
        {"corvane -ratio 1.6 -fullscreen", 0, 0, false, 1.6f, true, false, false, 0},
        {"corvane -alwaysontop -vsync -aa Medium", 0, 0, false, fourThirds, false, true, true, 2},
        {"corvane -aa High", 0, 0, false, fourThirds, false, false, false, 3},
        {"corvane -aa", 0, 0, false, fourThirds, false, false, false, 0},    // value missing: default kept
        {"corvane -x", 0, 0, false, fourThirds, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Adds the command line to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.line);
        Ptr<Graphics::Display> display = ConfiguredDisplay(c.line);
        const CoreGraphics::DisplayMode& mode = display->GetDisplayMode();
        EXPECT_EQ(mode.GetXPos(), c.x);
        EXPECT_EQ(mode.GetYPos(), c.y);
        EXPECT_EQ(display->IsWindowPlaced(), c.placed);
        // The size is the same for each row: even "-w 800 -h 600" leaves it at 1024 by 768.
        EXPECT_EQ(mode.GetWidth(), 1024);
        EXPECT_EQ(mode.GetHeight(), 768);
        EXPECT_FLOAT_EQ(mode.GetAspectRatio(), c.ratio);
        EXPECT_EQ(display->IsFullscreen(), c.fullscreen);
        EXPECT_FALSE(display->IsPortrait());
        EXPECT_TRUE(display->IsStretch());
        EXPECT_EQ(display->IsAlwaysOnTop(), c.alwaysOnTop);
        EXPECT_EQ(display->IsVerticalSync(), c.vsync);
        EXPECT_EQ(display->GetAntiAliasQuality(), c.quality);
    }
}

TEST(GraphicsFeatureUnitDeathTest, AntialiasNamesAreExact) {
    // "Medium" is accepted in the table above, but the lower-case form ends the process with code
    // 3. EXPECT_EXIT runs the call in a child process, so the test program itself carries on.
    EXPECT_EXIT(ConfiguredDisplay("corvane -aa medium"), ::testing::ExitedWithCode(3),
                "Invalid antialias quality string 'medium'!");
}

// The unit on SDL's offscreen driver, attached to a game server.
class GraphicsFeatureUnitWindowTest : public ::testing::Test {
protected:
    GraphicsFeatureUnitWindowTest() {
        _server->Open();
        // The arguments go in before the unit is attached, because attaching to the open server
        // activates it.
        _unit->SetCmdLineArgs(Util::CommandLineArgs(Util::String("corvane -x 10")));
        _server->AttachGameFeature(_unit.Cast<FeatureUnit>());
    }
    // Runs before any member is destroyed, so the server closes while the unit, the shader data
    // and the report recorder still exist.
    ~GraphicsFeatureUnitWindowTest() override { _server->Close(); }

    // The recorder and shader data come before the server and the unit, so they are set up earlier
    // and outlast both.
    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    Ptr<Game::GameServer> _server = Game::GameServer::Create();
    Ptr<GraphicsFeatureUnit> _unit = GraphicsFeatureUnit::Create();
};

TEST_F(GraphicsFeatureUnitWindowTest, OpensTheCorvaneWindowAndTurnsAQuitRequestIntoTheQuitFlag) {
    CoreGraphics::DisplayDevice* device = CoreGraphics::DisplayDevice::Instance();
    // An assertion rather than an expectation, as the lines below dereference the pointer.
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->GetWindowHandle(), nullptr);
    EXPECT_EQ(device->GetWindowTitle(), Util::String("Corvane"));
    EXPECT_EQ(device->GetDisplayMode().GetWidth(), 1024);
    ASSERT_NE(Input::InputServer::Instance(), nullptr);
    _server->Start();

    _server->OnFrame();
    // An ordinary frame must leave the flag unset, so the check at the end can be put down to the
    // close request.
    EXPECT_FALSE(_server->IsQuitRequested());
    device->NotifyEventHandlers(CoreGraphics::DisplayEvent(CoreGraphics::DisplayEvent::CloseRequested));
    _server->OnFrame();  // the input server takes the request in its begin-frame step
    EXPECT_TRUE(_server->IsQuitRequested());
}

// The window system's own close, as a click on the window's close box
// sends it: the game still runs its frames and then closes its devices.
TEST_F(GraphicsFeatureUnitWindowTest, ClosingTheWindowEndsTheGameCleanly) {
    _server->Start();
    _server->OnFrame();
    Platform::Gfx::WindowHandle window = CoreGraphics::DisplayDevice::Instance()->GetWindowHandle();
    // Enters through the window system instead of notifying the event handlers directly, so the
    // step from window message to close request is covered too. Two frames run before the flag is
    // checked, against one after the direct notification.
    Platform::Gfx::Backend::Current().GetWindowSystem().SendMessage(window, Platform::Gfx::Msg::Close, 0, 0);
    _server->OnFrame();
    _server->OnFrame();
    EXPECT_TRUE(_server->IsQuitRequested());
}

} // namespace
