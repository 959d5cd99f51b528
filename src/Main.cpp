#include "app/CorvaneGameApplication.h"
#include "app/PlaythroughRunner.h"
#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "platform/DocumentOpener.h"
#include "platform/NamedLock.h"
#include "platform/Program.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The lock's name does not follow -appname: it guards the installation.
const char* const kSingleInstanceName = "Corvane_Brisklow";

} // namespace

int main(int argc, char** argv) {
    Platform::Program::CatchTerminationSignals();
    Util::CommandLineArgs args(App::GameApplication::JoinCommandLine(argc, argv));

    App::PlaythroughRunner runner;
    Util::String error;
    // Runs are windowed unless "-headless" is given or there is no display to
    // show a window on: such a run is headless and ends by itself.
    const bool displayAvailable = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    const bool headless = args.HasArg("-headless") || !displayAvailable;
    if (!runner.Configure(args, !headless, error) || !CorvaneGameApplication::CheckOptions(args, error)) {
        std::fprintf(stderr, "corvane: %s\n", error.AsCharPtr());
        Core::SysFunc::Exit(App::PlaythroughRunner::kExitBadInput);
    }
    if (!args.HasArg("-headless") && !displayAvailable) {
        std::fprintf(stderr, "corvane: no display; running headless\n");
    }
    if (headless) {
        Platform::Program::SetEnvironmentDefault("SDL_VIDEODRIVER", "offscreen");
        Platform::Program::SetEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
        // Nobody is there to see a browser: a link is only noted.
        Platform::DocumentOpener::SetRunner([](const std::vector<std::string>& argv) {
            Core::Printf("Not opened in a headless run: %s\n", argv.back().c_str());
            return true;
        });
    }

    CorvaneGameApplication app;
    app.SetCompanyName("Quellant");
    app.SetAppName("Corvane");
    app.SetAppTitle("Corvane");
    app.SetCmdLineArgs(args);

    // Held for the life of the process; the process's end lets it go.
    static Platform::NamedLock instanceLock(kSingleInstanceName);
    const bool otherInstance = instanceLock.IsHeldElsewhere();
    if (otherInstance) {
        Core::Confirm("The game already running!");
    } else {
        // A lock that cannot be made (no writable folder) does not stop the game.
        instanceLock.Acquire();
    }
    if (!otherInstance) {
        runner.Attach(&app);
        if (app.Open()) {
            app.Run();
            app.Close();
        }
        runner.Detach();
    }
    app.Exit();
}
