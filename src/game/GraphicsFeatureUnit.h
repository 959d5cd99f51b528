#pragma once

#include "foundation/core/Singleton.h"
#include "game/FeatureUnit.h"

namespace Graphics {
class GraphicsInterface;
class Display;
} // namespace Graphics
namespace Input {
class InputServer;
}
namespace Debug {
class DebugTextRenderer;
}

// The first unit: it opens the "Corvane" window with the display options of
// the command line, reads input before every other unit works, draws and
// presents at the start of the end-of-frame pass, and turns the window's
// quit request into the game server's quit flag. The thread's singleton.
//
// Display options (exact, case-sensitive names): "-x", "-y" (window place),
// "-w", "-h" (read and ignored: the display is always 1024 x 768), "-ratio",
// "-fullscreen", "-alwaysontop", "-vsync", "-aa None|Low|Medium|High". An
// option whose value is missing (the last token) keeps its default.
class GraphicsFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(GraphicsFeatureUnit);
    CORVANE_DECLARE_SINGLETON(GraphicsFeatureUnit)

public:
    GraphicsFeatureUnit();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnStart() override;
    void OnBeginFrame() override;
    void OnFrame() override;
    void OnEndFrame() override;
    // Fills the display from the command-line arguments; the display must exist.
    virtual void OnConfigureDisplay();
    // The display options of the arguments into the display; an unknown
    // "-aa" name is fatal.
    static void ApplyDisplayOptions(const Util::CommandLineArgs& args, Graphics::Display& display);

    const Ptr<Graphics::Display>& GetDisplay() const { return _display; }

protected:
    ~GraphicsFeatureUnit() override;

private:
    Ptr<Graphics::GraphicsInterface> _graphicsInterface;
    Ptr<Graphics::Display> _display;
    Ptr<Input::InputServer> _inputServer;
    Ptr<Debug::DebugTextRenderer> _debugTextRenderer;
};

CORVANE_REGISTER_CLASS(GraphicsFeatureUnit);
