#pragma once

#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "io/IoInterface.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

namespace CoreUITest {

// The offscreen graphics of the graphics tests, with the IO thread open
// first: the renderer loads its textures as it opens.
struct OffscreenGraphics {
    OffscreenGraphics() {
        io->Open();
        graphics->Open();
        display->SetFullscreen(false);
        display->Open();
    }
    ~OffscreenGraphics() {
        display = nullptr;
        graphics->Close();
        io->Close();
    }
    const Ptr<Graphics::GraphicsHandler>& GetHandler() const { return graphics->GetHandler(); }

    TestSupport::ReportRecorder reports;
    TestSupport::ShaderDataScope shaderData;
    Ptr<IO::IoInterface> io = IO::IoInterface::Create();
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    Ptr<Graphics::Display> display = Graphics::Display::Create();
};

} // namespace CoreUITest
