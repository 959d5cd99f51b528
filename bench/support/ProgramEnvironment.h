#pragma once

#include "app/CorvaneGameApplication.h"
#include "foundation/util/CommandLineArgs.h"
#include "platform/Clock.h"
#include "support/DrawingProbe.h"
#include "support/TempFolder.h"
#include "ui/UIElementFactory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BenchSupport {

// Points the program at the data tree the build makes beside the bench
// folder and at an empty user folder of this process (so the run starts a
// new game), headless.
inline void SetUpProgramEnvironment(const char* userFolderName) {
    namespace fs = std::filesystem;
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // One per process, with a random ending: two runs at once never play one world.
    static const fs::path user = MakeTempFolder(userFolderName);
    for (const char* folder : {"data", "config", "runtime"}) {
        fs::remove_all(user / folder);
        fs::create_directories(user / folder);
    }
    setenv("CORVANE_HOME", (build / "datatree").c_str(), 1);
    setenv("XDG_DATA_HOME", (user / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (user / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (user / "runtime").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Opens the game as the program does, with these command-line arguments.
inline bool OpenProgram(CorvaneGameApplication& app, const char* args) {
    // An earlier program in this process closed its UI manager, which
    // destroys the element registry.
    UIElementFactory::RegisterElementClasses();
    app.SetCompanyName("Quellant");
    app.SetAppName("Corvane");
    app.SetAppTitle("Corvane");
    app.SetCmdLineArgs(Util::CommandLineArgs(args));
    // As a play-through runs: the stepped clock, frames not paced to the
    // display, so each frame costs its own work and nothing else.
    app.SetFramesPaced(false);
    return app.Open();
}

// The frame clock as a play-through steps it: exactly 1/60 s per frame,
// advanced by StepProgramClock once a frame, so game time does not depend on
// how fast the machine is.
inline std::atomic<int64_t>& ProgramClockFrame() {
    static std::atomic<int64_t> frame{0};
    return frame;
}
inline int64_t SteppedProgramClock() {
    return ProgramClockFrame().load(std::memory_order_relaxed) * Platform::Clock::PerformanceFrequency() / 60;
}
inline void UseSteppedProgramClock() {
    ProgramClockFrame().store(0, std::memory_order_relaxed);
    Platform::Clock::SetCounter(&SteppedProgramClock);
}
inline void StepProgramClock() {
    ProgramClockFrame().fetch_add(1, std::memory_order_relaxed);
}
inline void UseSystemClock() {
    Platform::Clock::SetCounter(nullptr);
}

// Opens the game headless at LEVEL on the stepped clock, as every program
// benchmark starts; when it cannot draw or does not open, the benchmark is
// skipped with that reason and the system clock is back.
inline bool OpenSteppedProgram(benchmark::State& state, CorvaneGameApplication& app, const std::string& level) {
    if (!CanDraw(state)) {
        return false;
    }
    UseSteppedProgramClock();
    if (!OpenProgram(app, ("-headless -level " + level).c_str())) {
        UseSystemClock();
        state.SkipWithError("the program did not open");
        return false;
    }
    return true;
}

// Runs a program opened by OpenSteppedProgram until it exits, then closes it.
inline void RunSteppedProgram(CorvaneGameApplication& app) {
    app.Run();
    app.Close();
    UseSystemClock();
}

} // namespace BenchSupport
