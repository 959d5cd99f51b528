/*
 * Gives render tests a device that runs on a fake graphics backend, so they can assert on the
 * calls it logs. Setup installs the fake through a scope, creates the render and display devices,
 * opens the display first and then empties the log, so a test sees just its own calls. Teardown
 * closes the two in the opposite order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/RenderDevice.h"
#include "support/ReportRecorder.h"

namespace RenderTest {

// A windowed 1024 x 768 display and an open render device on the fake, with
// the call log cleared after opening.
class FakeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Gfx::DisplayFacts facts;
        facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {{1024, 768, 60, Platform::Gfx::Format::X8R8G8B8}};
        facts.monitors = {{0, 0, 1920, 1080}};
        _backend = std::make_unique<Platform::Gfx::FakeBackend>(facts);
        _scope = std::make_unique<Platform::Gfx::ScopedBackend>(*_backend);
        _renderDevice = CoreGraphics::RenderDevice::Create();
        _display = CoreGraphics::DisplayDevice::Create();
        ASSERT_TRUE(_display->Open());
        ASSERT_TRUE(_renderDevice->Open());
        _backend->GetLog().Clear();
    }
    void TearDown() override {
        _renderDevice->Close();
        _display->Close();
        _display = nullptr;
        _renderDevice = nullptr;
    }
    Platform::Gfx::CallLog& Log() { return _backend->GetLog(); }

    TestSupport::ReportRecorder _reports;
    std::unique_ptr<Platform::Gfx::FakeBackend> _backend;
    // Declared after the backend, so it is destroyed first and never outlives the object it refers
    // to.
    std::unique_ptr<Platform::Gfx::ScopedBackend> _scope;
    Ptr<CoreGraphics::RenderDevice> _renderDevice;
    Ptr<CoreGraphics::DisplayDevice> _display;
};

} // namespace RenderTest
