/*
 * Brings up the window, rendering and input when the unit activates and drives them through each
 * frame. Activation creates the graphics interface, then the display, which is configured before
 * it opens, then debug text and input; deactivation closes input, the display and the interface in
 * that order. Input is gathered as a frame begins, and drawing waits for its end, where a quit
 * request is passed to the game server. The base hook runs first on activation and last in the
 * other hooks.
 */
#include "game/GraphicsFeatureUnit.h"

#include "foundation/core/SysFunc.h"
#include "game/GameServer.h"
#include "graphics/AntiAliasQuality.h"
#include "graphics/DebugTextRenderer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/input/InputServer.h"

CORVANE_IMPLEMENT_CLASS(GraphicsFeatureUnit, "FGFX", FeatureUnit);

namespace {

// The token after the option, or null when the option is absent or is the
// last token (a value left out counts as the option left out).
const Util::String* GraphicsFeatureUnitValueOf(const Util::CommandLineArgs& args, const char* option) {
    if (!args.HasArg(option)) {
        return nullptr;
    }
    const int index = args.FindArg(option);
    // With three arguments, an option at index 1 yields argument 2, while one at index 2 has
    // nothing after it and yields null.
    if (index + 1 >= args.GetNumArgs()) {
        return nullptr;
    }
    return &args.GetArg(index + 1);
}

} // namespace

GraphicsFeatureUnit::GraphicsFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

GraphicsFeatureUnit::~GraphicsFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void GraphicsFeatureUnit::OnActivate() {
    FeatureUnit::OnActivate();
    _graphicsInterface = Graphics::GraphicsInterface::Create();
    _graphicsInterface->Open();
    _display = Graphics::Display::Create();
    // Has to stay between Create and Open: it writes into _display, and the window must open with
    // these settings. A subclass may override it.
    OnConfigureDisplay();
    _display->SetWindowTitle("Corvane");
    _display->Open();
    _debugTextRenderer = Debug::DebugTextRenderer::Create();
    _inputServer = Input::InputServer::Create();
    _inputServer->Open();
}

void GraphicsFeatureUnit::OnConfigureDisplay() {
    ApplyDisplayOptions(GetCmdLineArgs(), *_display);
}

void GraphicsFeatureUnit::ApplyDisplayOptions(const Util::CommandLineArgs& args, Graphics::Display& display) {
    CoreGraphics::DisplayMode mode;
    // Starts from the mode's own defaults, so an option left out changes nothing; the order
    // matches names below.
    int32_t values[4] = {mode.GetXPos(), mode.GetYPos(), mode.GetWidth(), mode.GetHeight()};
    const char* const names[4] = {"-x", "-y", "-w", "-h"};
    for (int i = 0; i < 4; i++) {
        if (const Util::String* value = GraphicsFeatureUnitValueOf(args, names[i])) {
            values[i] = value->AsInt();
        }
    }
    mode.SetXPos(values[0]);
    mode.SetYPos(values[1]);
    // One coordinate is enough: "-x 100" alone sets x to 100, keeps the default y and still counts
    // as placed.
    display.SetWindowPlaced(GraphicsFeatureUnitValueOf(args, "-x") != nullptr ||
                            GraphicsFeatureUnitValueOf(args, "-y") != nullptr);
    if (const Util::String* ratio = GraphicsFeatureUnitValueOf(args, "-ratio")) {
        mode.SetAspectRatio(ratio->AsFloat());
    }
    // The picture is drawn for 1024 x 768 whatever "-w" and "-h" say.
    mode.SetWidth(1024);
    mode.SetHeight(768);
    display.SetDisplayMode(mode);
    display.SetFullscreen(args.HasArg("-fullscreen"));
    display.SetPortrait(false);
    display.SetStretch(true);
    display.SetAlwaysOnTop(args.HasArg("-alwaysontop"));
    display.SetVerticalSync(args.HasArg("-vsync"));
    // Without "-aa" the setter is not called, and the display keeps the quality it already has.
    if (const Util::String* quality = GraphicsFeatureUnitValueOf(args, "-aa")) {
        display.SetAntiAliasQuality(CoreGraphics::AntiAliasQuality::FromString(*quality));
    }
}

void GraphicsFeatureUnit::OnDeactivate() {
    _inputServer->Close();
    _inputServer = nullptr;
    _display->Close();
    _display = nullptr;
    // Closes the render device before the display device destroys the window.
    _graphicsInterface->Close();
    _graphicsInterface = nullptr;
    _debugTextRenderer = nullptr;
    FeatureUnit::OnDeactivate();
}

void GraphicsFeatureUnit::OnStart() {
    _inputServer->Reset();
    FeatureUnit::OnStart();
}

void GraphicsFeatureUnit::OnBeginFrame() {
    _inputServer->BeginFrame();
    _inputServer->OnFrame();
    FeatureUnit::OnBeginFrame();
}

void GraphicsFeatureUnit::OnFrame() {
    _debugTextRenderer->OnFrame();
    FeatureUnit::OnFrame();
}

void GraphicsFeatureUnit::OnEndFrame() {
    _graphicsInterface->DoWork();
    // Asked after this frame's drawing and before the input frame is closed; the request only sets
    // a flag on the game server.
    if (_inputServer->IsQuitRequested()) {
        Game::GameServer::Instance()->SetQuitRequested();
    }
    _inputServer->EndFrame();
    if (!_display->IsFullscreen()) {
        Core::SysFunc::Sleep(0.0);
    }
    FeatureUnit::OnEndFrame();
}
