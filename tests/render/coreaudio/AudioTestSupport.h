#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/core/CoreServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "platform/SeededRandom.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "support/FileContents.h"
#include "support/ShaderData.h"

namespace AudioTest {

// The tick clock the tests step by hand, in milliseconds.
inline std::atomic<int64_t>& SteppedMs() {
    static std::atomic<int64_t> ms{0};
    return ms;
}
inline int64_t SteppedCounter() {
    return SteppedMs().load() * 1000000;
}

inline std::string Fixture(const std::string& name) {
    return std::string(CORVANE_AUDIO_FIXTURES) + "/" + name + ".ogg";
}

// What the game has when a sound plays: the core and IO servers on a sandbox
// that is "root:", a main window on the fake graphics back end, the recording
// sound system, a stepped tick clock starting at 100 s and a seeded generator.
class AudioEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening the window opens the shader server, which reads "shd:".
        TestSupport::PutDemoShaders(_sandbox.Path());
        SteppedMs() = 100000;
        _previousCounter = Platform::Clock::SetCounter(SteppedCounter);
        _previousRandom = Platform::RandomSource::SetCurrent(&_random);
        Platform::Audio::SoundSystem::SetCurrent(&_sounds);
        _backend = std::make_unique<Platform::Gfx::FakeBackend>(Facts());
        _scope = std::make_unique<Platform::Gfx::ScopedBackend>(*_backend);
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetPortrait(false);
    }
    void TearDown() override {
        _display = nullptr;
        if (_graphics) {
            _graphics->Close();
        }
        _graphics = nullptr;
        _scope.reset();
        _backend.reset();
        Platform::Audio::SoundSystem::SetCurrent(nullptr);
        Platform::RandomSource::SetCurrent(_previousRandom);
        Platform::Clock::SetCounter(_previousCounter);
    }
    static Platform::Gfx::DisplayFacts Facts() {
        Platform::Gfx::DisplayFacts facts;
        facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {facts.desktop, {1024, 768, 60, Platform::Gfx::Format::X8R8G8B8}};
        facts.monitors = {{0, 0, 1920, 1080}};
        return facts;
    }
    // Opens the main window the sound device cooperates with.
    void OpenWindow() { _display->Open(); }
    static void Step(int64_t ms) { SteppedMs() += ms; }
    // Copies a built fixture to a place below "root:".
    void PutFixture(const std::string& fixture, const std::string& relative) {
        const std::filesystem::path target = _sandbox / relative;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(Fixture(fixture), target, std::filesystem::copy_options::overwrite_existing);
    }
    void PutText(const std::string& relative, const std::string& text) {
        const std::filesystem::path target = _sandbox / relative;
        std::filesystem::create_directories(target.parent_path());
        ASSERT_TRUE(TestSupport::WriteFile(target.string(), text));
    }
    // The journal's calls that contain the text.
    std::vector<std::string> CallsWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& call : _sounds.GetCalls()) {
            if (call.find(text) != std::string::npos) {
                found.push_back(call);
            }
        }
        return found;
    }

    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Platform::Audio::RecordingSoundSystem _sounds;
    Platform::SeededRandom _random{7};
    Platform::Clock::Counter _previousCounter = nullptr;
    Platform::RandomSource* _previousRandom = nullptr;
    std::unique_ptr<Platform::Gfx::FakeBackend> _backend;
    std::unique_ptr<Platform::Gfx::ScopedBackend> _scope;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
};

} // namespace AudioTest
