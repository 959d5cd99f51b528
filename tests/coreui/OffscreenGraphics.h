#pragma once

#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "io/IoInterface.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

#include <functional>
#include <string>

namespace CoreUITest {

// The graphics tests' offscreen graphics with the IO thread open first: the
// UI renderer loads its textures through it as it opens. (The shader data's
// sandbox must exist before the IO thread opens, so the graphics tests'
// fixture cannot simply be wrapped.)
struct OffscreenGraphics {
    OffscreenGraphics() : OffscreenGraphics([](const std::string&) {}) {}
    // putFiles writes the data the renderer reads into the sandbox before the
    // renderer opens: it starts loading its textures at once, on other threads.
    explicit OffscreenGraphics(const std::function<void(const std::string& root)>& putFiles) {
        putFiles(shaderData.GetSandbox().Path());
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
