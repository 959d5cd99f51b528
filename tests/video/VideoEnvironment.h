#pragma once

#include <map>
#include <memory>
#include <string>

#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "io/IoInterface.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/ManagedTexture.h"
#include "render/ShaderInstance.h"
#include "support/ShaderData.h"
#include "support/WaitFor.h"
#include "video/Video.h"
#include "video/VideoServer.h"

namespace VideoSupport {

// What a video plays in outside the test fixture (benchmarks, fuzzing): the
// demo shaders below a sandbox that is "root:", the IO thread running, the
// graphics side open on the fake device with a windowed 1024 x 768 display,
// and the UI renderer's shader seam answering with plain shader instances.
class Environment {
public:
    Environment() {
        _io->Open();
        Platform::Gfx::DisplayFacts facts;
        facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {{1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8}, {1024, 768, 60, Platform::Gfx::Format::X8R8G8B8}};
        facts.monitors = {{0, 0, 1920, 1080}};
        _backend = std::make_unique<Platform::Gfx::FakeBackend>(facts);
        _scope = std::make_unique<Platform::Gfx::ScopedBackend>(*_backend);
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetPortrait(false);
        _display->SetFullscreen(false);
        _display->Open();
        Graphics::UIRenderer().shaderInstance = [this](const char* name) { return _shaders[name]; };
    }
    ~Environment() {
        Graphics::UIRenderer().shaderInstance = nullptr;
        _display = nullptr;
        _graphics->Close();
        _graphics = nullptr;
        _scope.reset();
        _backend.reset();
        _io->Close();
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The sandbox folder that "video:" points into.
    std::string VideoFolder() const { return _shaderData.GetSandbox() / "export_win32/video"; }
    Platform::Gfx::FakeBackend& Backend() { return *_backend; }

    // Loads "video:<name>/<name>.ogv" (the folder may be written after the
    // environment opened), waits for its texture, sets the loop flag and
    // decodes the first picture (which is not shown); null when the texture
    // never comes.
    Ptr<Video> Start(const std::string& name, bool loop = false) {
        Ptr<Video> video = WonderVideo::VideoServer::Instance()->LoadVideo(
            ("video:" + name + "/" + name + ".ogv").c_str(), name.c_str());
        const bool loaded = TestSupport::WaitFor([&] {
            _graphics->DoWork();
            return video->GetManagedTexture().IsValid() && video->GetManagedTexture()->GetResource().IsValid();
        });
        if (!loaded) {
            return nullptr;
        }
        SetLoop(*video, loop);
        video->SetupDecoders();
        video->Update(0.0);
        return video;
    }
    // The loop flag reaches a video through its Draw, as the renderer calls it.
    static void SetLoop(Video& video, bool loop) {
        Util::Array<CoreUI::RenderBatch> batches;
        video.Draw(batches, 0, nullptr, 0, {}, {}, {}, {}, {}, Math::matrix44(), loop);
    }
    // The plain instance the shader seam answers with for that name.
    const Ptr<CoreGraphics::ShaderInstance>& Shader(const std::string& name) { return _shaders[name]; }

private:
    TestSupport::ShaderDataScope _shaderData;
    Ptr<IO::IoInterface> _io = IO::IoInterface::Create();
    std::unique_ptr<Platform::Gfx::FakeBackend> _backend;
    std::unique_ptr<Platform::Gfx::ScopedBackend> _scope;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
    std::map<std::string, Ptr<CoreGraphics::ShaderInstance>> _shaders = {
        {"shd:gui", CoreGraphics::ShaderInstance::Create()}, {"shd:fullscreen", CoreGraphics::ShaderInstance::Create()}};
};

} // namespace VideoSupport
