#pragma once

#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

namespace GraphicsTest {

// The graphics interface and a windowed display opened on SDL's offscreen
// driver with the demo shaders, as the program opens them; closed again at
// the end of the test.
class OffscreenGraphics {
public:
    OffscreenGraphics() {
        graphics->Open();
        display->SetPortrait(false);
        display->SetFullscreen(false);
        display->Open();
    }
    ~OffscreenGraphics() {
        display = nullptr;
        graphics->Close();
    }
    const Ptr<Graphics::GraphicsHandler>& GetHandler() const { return graphics->GetHandler(); }

    TestSupport::ReportRecorder reports;
    TestSupport::ShaderDataScope shaderData;
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    Ptr<Graphics::Display> display = Graphics::Display::Create();
};

} // namespace GraphicsTest
