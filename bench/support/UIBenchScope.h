/*
 * Brings up the core and IO servers, a fake graphics backend, the graphics interface and the UI
 * objects together, and takes them down when the scope ends. The members are created first, in
 * declaration order; the constructor then assigns "export:", opens the graphics side, swaps in its
 * message handler and opens the UI manager last. The destructor closes the manager first and the
 * graphics side last, and drops the renderer in between.
 */
#pragma once

#include "foundation/core/CoreServer.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

#include <string>

namespace Bench {

// The UI on this thread over "export:" in the given folder, with a graphics
// side on the fake device that drops what the UI renderer proxy sends.
struct UIScope {
    explicit UIScope(const std::string& exportFolder) {
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", ("file:///" + exportFolder).c_str()));
        facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {facts.desktop};
        facts.monitors = {{0, 0, 1920, 1080}};
        graphics->Open();
        Graphics::UIRenderer().handleMessage = [](const Ptr<Messaging::Message>&) { return true; };
        UIElementFactory::RegisterElementClasses();
        manager->Open();
    }
    ~UIScope() {
        manager->Close();
        UIElementFactory::RegisterElementClasses();
        renderer = nullptr;
        Graphics::UIRenderer().handleMessage = nullptr;
        graphics->Close();
    }
    UIScope(const UIScope&) = delete;
    UIScope& operator=(const UIScope&) = delete;

    // The order matters: the backend scope is set up before the graphics interface is created, and
    // destruction runs in reverse.
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Platform::Gfx::DisplayFacts facts;
    Platform::Gfx::FakeBackend backend{facts};
    Platform::Gfx::ScopedBackend backendScope{backend};
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    Ptr<UIManager> manager = UIManager::Create();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
};

} // namespace Bench
