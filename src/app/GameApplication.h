#pragma once

#include "foundation/console/ConsoleHandler.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/CommandLineArgs.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "app/FramePacer.h"

#include <functional>

namespace Core {
class CoreServer;
}
namespace IO {
class GameContentServer;
class IoInterface;
class IoServer;
} // namespace IO
namespace Game {
class GameServer;
}
class FeatureUnit;
class GraphicsFeatureUnit;
class BaseGameFeatureUnit;
class UIFeatureUnit;
class W2DGameFeatureUnit;
class W2DGraphicsFeatureUnit;
class W2DInputFeatureUnit;
class ScriptFeatureUnit;

namespace App {

class StateHandler;

// The application: it owns the process-wide servers, builds and tears down
// the game server's feature units, keeps the named states and runs the main
// loop until the current state is "Exit". One instance per process, kept by
// the entry point; the thread's application singleton while it lives.
class GameApplication {
    CORVANE_DECLARE_SINGLETON(GameApplication)

public:
    GameApplication();
    virtual ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The arguments after the program name as one command line: joined with
    // blanks, an argument holding a blank or tab in double quotes.
    static Util::String JoinCommandLine(int argc, const char* const* argv);

    void SetCompanyName(const Util::String& name) { _companyName = name; }
    const Util::String& GetCompanyName() const { return _companyName; }
    void SetAppName(const Util::String& name) { _appName = name; }
    const Util::String& GetAppName() const { return _appName; }
    void SetAppTitle(const Util::String& title) { _appTitle = title; }
    const Util::String& GetAppTitle() const { return _appTitle; }
    void SetAppVersion(const Util::String& version) { _appVersion = version; }
    const Util::String& GetAppVersion() const { return _appVersion; }
    void SetCmdLineArgs(const Util::CommandLineArgs& args) { _args = args; }
    const Util::CommandLineArgs& GetCmdLineArgs() const { return _args; }

    // Builds the servers, the feature units and the state handlers; failures
    // inside them are fatal, so it always answers true.
    bool Open();
    // The main loop; returns once the current state is "Exit".
    void Run();
    // Tears down what Open built, in reverse.
    void Close();
    bool IsOpen() const { return _isOpen; }
    // Ends the process with the exit code; never returns.
    [[noreturn]] void Exit();

    // Enters the handler under its name, then tells it.
    void AddStateHandler(const Ptr<StateHandler>& handler);
    // Null for a name without a handler ("Exit" has none).
    Ptr<StateHandler> FindStateHandler(const Util::String& name) const;
    // Switches to the state at once: menu screens request "Exit" this way.
    void RequestState(const Util::String& name);
    // Switches at the end of the current frame; wins over the handler's wish.
    void SetPendingState(const Util::String& name) { _pendingState = name; }
    Ptr<StateHandler> GetCurrentStateHandler() const;
    const Util::String& GetCurrentState() const { return _currentState; }

    // The process exit code; only the play-through runner changes it.
    void SetExitCode(int exitCode) { _exitCode = exitCode; }
    int GetExitCode() const { return _exitCode; }
    // Runs once a frame, right after the game server's passes, as the UI
    // would: a request of "Exit" there ends the loop in the same frame.
    void SetFrameCallback(std::function<void()> callback) { _frameCallback = std::move(callback); }
    // Played frames wait for the display's refresh (see FramePacer); the
    // play-through runner turns this off for its fixed steps.
    void SetFramesPaced(bool paced) { _framesPaced = paced; }
    bool AreFramesPaced() const { return _framesPaced; }
    const FramePacer& GetFramePacer() const { return _framePacer; }

    // A handler the console gets as soon as it opens, before Open prints
    // anything; set before Open.
    void AddConsoleHandler(const Ptr<IO::ConsoleHandler>& handler) { _consoleHandlers.Append(handler); }

    const Ptr<Game::GameServer>& GetGameServer() const { return _gameServer; }

protected:
    virtual void SetupStateHandlers() {}
    // Empties the state names, tells every handler and drops them.
    virtual void CleanupStateHandlers();
    // Creates the feature units in their fixed order and attaches them.
    virtual void SetupGameFeatures();
    virtual void CleanupGameFeatures();
    // Hands the unit the command line, then attaches it.
    void AttachFeatureUnit(const Ptr<FeatureUnit>& unit);
    // Removes and releases a unit that exists.
    template <class UNIT>
    void RemoveFeatureUnit(Ptr<UNIT>& unit);

    // The transition from the current state to the next one.
    void SetState();
    // Waits for the next frame's turn; the pace is chosen once the window is open.
    void PaceFrame();

private:
    // Ends the game with a message that says where the data was looked for
    // when that folder holds no data tree: every file the game opens would be
    // missing, and naming the first one sends the player the wrong way.
    void CheckDataTree() const;

    Util::String _companyName;
    Util::String _appName;
    Util::String _appTitle;
    Util::String _appVersion;
    Util::CommandLineArgs _args;
    bool _isOpen = false;
    int _exitCode = 0;
    Ptr<Core::CoreServer> _coreServer;
    Ptr<IO::GameContentServer> _gameContentServer;
    Ptr<IO::IoServer> _ioServer;
    Ptr<IO::IoInterface> _ioInterface;
    Util::String _pendingState;
    Util::String _currentState;
    Util::String _nextState;
    Util::Dictionary<Util::String, Ptr<StateHandler>> _stateHandlers;
    // The units that exist so far, in attach order; the others join at their place.
    Ptr<GraphicsFeatureUnit> _graphicsFeatureUnit;
    Ptr<W2DGraphicsFeatureUnit> _w2dGraphicsFeatureUnit;
    Ptr<BaseGameFeatureUnit> _baseGameFeatureUnit;
    Ptr<W2DInputFeatureUnit> _w2dInputFeatureUnit;
    Ptr<ScriptFeatureUnit> _scriptFeatureUnit;
    Ptr<UIFeatureUnit> _uiFeatureUnit;
    Ptr<W2DGameFeatureUnit> _w2dGameFeatureUnit;
    Ptr<Game::GameServer> _gameServer;
    std::function<void()> _frameCallback;
    bool _framesPaced = true;
    bool _paceChosen = false;
    FramePacer _framePacer;
    Util::Array<Ptr<IO::ConsoleHandler>> _consoleHandlers;
    // The state whose missing handler was reported, so it is reported once.
    Util::String _stateWithoutHandler;
};

} // namespace App
