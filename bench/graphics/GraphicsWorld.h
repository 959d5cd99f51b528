#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/core/CoreServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoInterface.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/ImageCodec.h"
#include "render/RenderDevice.h"
#include "support/DrawingProbe.h"
#include "support/TempFolder.h"

namespace GraphicsBench {

// A width x height RGBA picture written as a JPEG file.
inline bool WriteJpegFile(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width,
                          int height) {
    std::vector<uint8_t> jpeg;
    if (Platform::Gfx::Failed(Platform::Gfx::ImageCodec::EncodeJpeg(rgba.data(), width, height, 90, jpeg))) {
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    return static_cast<bool>(file);
}

// The graphics interface and a windowed display on SDL's offscreen driver,
// with the demo shaders in a temporary data root, removed at the program's
// end. Made once per process and never taken down: the GL driver stays
// loaded to the end. Where nothing can be drawn it is not ready and says
// why, and the display is never opened.
struct GraphicsWorld {
    bool ready = false;
    std::string problem;
    Ptr<Core::CoreServer> core;
    Ptr<IO::IoServer> io;
    // Textures load on the IO thread; the UI renderer loads some as it opens.
    Ptr<IO::IoInterface> ioThread;
    Ptr<Graphics::GraphicsInterface> graphics;
    Ptr<Graphics::Display> display;

    GraphicsWorld() {
        namespace fs = std::filesystem;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        problem = BenchSupport::DrawingUnavailable();
        if (!problem.empty()) {
            return;
        }
        const fs::path root = BenchSupport::MakeTempFolder("corvane-gfxbench");
        setenv(Platform::SystemFolders::kHomeOverride, root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "appdata").c_str(), 1);
        const fs::path shaders = root / "export_win32" / "system" / "shaders";
        fs::create_directories(shaders);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(CORVANE_BENCH_DATA) / "shd")) {
            if (entry.path().extension() != ".md") {
                fs::copy_file(entry.path(), shaders / entry.path().filename());
            }
        }
        // The UI renderer asks for its system pictures as it opens; a shipped
        // picture that is missing ends the program.
        const fs::path system = root / "export_win32" / "textures" / "system";
        fs::create_directories(system);
        const std::vector<uint8_t> grey(64 * 64 * 4, 0x80);
        for (const char* name : {"border.jpg", "transparent_15blue.jpg"}) {
            if (!WriteJpegFile(system / name, grey, 64, 64)) {
                problem = "the system pictures could not be written";
                return;
            }
        }
        core = Core::CoreServer::Create();
        io = IO::IoServer::Create();
        ioThread = IO::IoInterface::Create();
        ioThread->Open();
        graphics = Graphics::GraphicsInterface::Create();
        graphics->Open();
        display = Graphics::Display::Create();
        display->SetPortrait(false);
        display->SetFullscreen(false);
        display->Open();
        ready = GetRenderDevice()->IsOpen() && GetDisplayDevice()->GetWindowHandle() != nullptr;
        if (!ready) {
            problem = "the render device did not open";
        }
    }

    // What a benchmark that cannot use the world says when it skips: why
    // nothing can be drawn, else its own reason.
    std::string SkipReason(const char* otherwise) const {
        return problem.empty() || ready ? std::string(otherwise) : "cannot run headless: " + problem;
    }

    const Ptr<CoreGraphics::RenderDevice>& GetRenderDevice() const { return graphics->GetHandler()->GetRenderDevice(); }
    const Ptr<CoreGraphics::DisplayDevice>& GetDisplayDevice() const {
        return graphics->GetHandler()->GetDisplayDevice();
    }
};

inline GraphicsWorld& World() {
    static GraphicsWorld* world = new GraphicsWorld();
    return *world;
}

} // namespace GraphicsBench
