#include "app/CorvaneGameApplication.h"
#include "app/PlaythroughRunner.h"
#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "game/UserProfile.h"
#include "io/AssignRegistry.h"
#include "io/URI.h"
#include "platform/DocumentOpener.h"
#include "platform/NamedLock.h"
#include "platform/Program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The lock's name does not follow -appname: it guards the installation.
const char* const kSingleInstanceName = "Corvane_Brisklow";

// The players' folder, as the IO server will resolve the profiles root: the
// lock is taken before any server exists. The assign registry made for it
// goes before the IO server makes the process's own.
std::string PlayersFolder(const App::GameApplication& app) {
    Ptr<IO::AssignRegistry> assigns = IO::AssignRegistry::Create();
    assigns->Setup();
    const IO::URI root(UserProfile::GetProfilesRoot(app.GetCompanyName(), app.GetAppTitle()));
    return root.GetHostAndLocalPath().AsCharPtr();
}

// One copy at a time on one user's runtime folder, and on one user data
// folder whatever runtime folder each copy has (a home shared by two
// machines, a session of its own): two copies on one player's files would
// each take the other's world for damaged, or wait on it. Both locks are
// held for the life of the process; its end lets them go. A lock that cannot
// be made at all (no writable folder) does not stop the game.
bool IsAnotherCopyRunning(const App::GameApplication& app) {
    static Platform::NamedLock runtimeLock(kSingleInstanceName);
    static Platform::NamedLock dataLock(kSingleInstanceName, PlayersFolder(app));
    using Outcome = Platform::NamedLock::Outcome;
    return runtimeLock.TryAcquire() == Outcome::HeldElsewhere || dataLock.TryAcquire() == Outcome::HeldElsewhere;
}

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
    // Desktops show this name where they list the game (its screensaver
    // inhibition, its sound stream); SDL reads it as its video and audio
    // start. A name the user set is kept.
    Platform::Program::SetEnvironmentDefault("SDL_APP_NAME", app.GetAppTitle().AsCharPtr());

    const bool otherInstance = IsAnotherCopyRunning(app);
    if (otherInstance) {
        Core::Confirm("The game already running!");
        // A script or frame count that never ran must not pass for one that did.
        if (args.HasArg("-frames") || args.HasArg("-playthrough")) {
            app.SetExitCode(App::PlaythroughRunner::kExitFailed);
        }
    } else {
        runner.Attach(&app);
        if (app.Open()) {
            app.Run();
            app.Close();
        }
        runner.Detach();
    }
    app.Exit();
}
