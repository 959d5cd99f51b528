#pragma once

#include <filesystem>
#include <string>

#include "foundation/core/CoreServer.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"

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

// A data root in a temp folder holding the demo shaders, with the main
// thread's core and IO servers: what a shader server needs to open.
class ShaderDataScope {
public:
    ShaderDataScope() { PutDemoShaders(_sandbox.Path()); }
    const IoTest::Sandbox& GetSandbox() const { return _sandbox; }

private:
    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
};

} // namespace TestSupport
