#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/core/CoreServer.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/gfx/ImageCodec.h"

namespace TestSupport {

// Where "shd:" points below a data root.
inline std::string ShaderFolder(const std::string& root) {
    return root + "/export_win32/system/shaders";
}

// The demo shaders and their dictionary where "shd:" points below the root.
inline void PutDemoShaders(const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path folder = ShaderFolder(root);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(CORVANE_DEMO_DATA) / "shd")) {
        if (entry.path().extension() != ".md") {
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
}

// The pictures the UI renderer opens with, as every shipped tree holds them
// ("textures:system/border.jpg" and "textures:system/transparent_15blue.jpg"):
// a missing one would stop the program. Flat stand-ins of the demo's sizes.
inline void PutSystemTextures(const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(root) / "export_win32/textures/system";
    fs::create_directories(folder);
    struct Picture { const char* name; uint32_t width, height; uint8_t b, g, r; };
    const Picture pictures[] = {{"border.jpg", 64, 128, 0x24, 0x3A, 0x5A}, {"transparent_15blue.jpg", 4, 4, 0xFF, 0, 0}};
    for (const Picture& p : pictures) {
        std::vector<uint8_t> pixels(static_cast<size_t>(p.width) * p.height * 4, 0xFF);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = p.b;
            pixels[i + 1] = p.g;
            pixels[i + 2] = p.r;
        }
        std::vector<uint8_t> jpeg;
        Platform::Gfx::ImageCodec::EncodeJpeg(pixels.data(), p.width, p.height, 90, jpeg);
        std::ofstream(folder / p.name, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                               static_cast<std::streamsize>(jpeg.size()));
    }
}

// A data root in a temp folder holding the demo shaders and the UI renderer's
// system pictures, with the main thread's core and IO servers: what a shader
// server and the graphics it serves need to open.
class ShaderDataScope {
public:
    ShaderDataScope() {
        PutDemoShaders(_sandbox.Path());
        PutSystemTextures(_sandbox.Path());
    }
    const IoTest::Sandbox& GetSandbox() const { return _sandbox; }

private:
    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
};

} // namespace TestSupport
