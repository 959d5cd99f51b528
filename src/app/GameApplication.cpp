/*
 * Brings the process from servers to running game and back down again. Open creates the servers,
 * then the feature units that attach to the game server, then the state handlers. Run then repeats
 * one frame: server passes, frame callback, the current handler's OnFrame, a possible switch of
 * state, and the wait for the next frame. Three names carry the state: _pendingState is a wish
 * kept for the frame's end, _nextState the target of a switch and _currentState what Run acts on.
 * Close needs a completed Open, because it uses the servers without testing them.
 */
#include "app/GameApplication.h"

#include "app/StateHandler.h"
#include "foundation/console/Console.h"
#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/SysFunc.h"
#include "game/ApplicationSeams.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameServer.h"
#include "game/GraphicsFeatureUnit.h"
#include "game/W2DGameFeatureUnit.h"
#include "graphics/display/DisplayDevice.h"
#include "gameplay/W2DInputFeatureUnit.h"
#include "io/GameContentServer.h"
#include "io/IoInterface.h"
#include "io/IoServer.h"
#include "io/LogFileConsoleHandler.h"
#include "io/URI.h"
#include "platform/FileSystem.h"
#include "platform/LogSeam.h"
#include "platform/SystemFolders.h"
#include "script/ScriptFeatureUnit.h"
#include "ui/UIFeatureUnit.h"
#include "w2d/W2DGraphicsFeatureUnit.h"

#include <cstdlib>
#include <string>

namespace App {

namespace {
const char* const kGameApplicationExitState = "Exit";

// The platform layer's lines (an X request refused, a display lost) in the
// game's log and, when fatal, ended as the game's own plain errors are.
void WritePlatformLine(Platform::LogSeam::Kind kind, const char* line) {
    switch (kind) {
    case Platform::LogSeam::Kind::DebugOut:
        Core::DebugPrintf("%s", line);
        return;
    case Platform::LogSeam::Kind::Warning:
        Core::Warning("%s", line);
        return;
    case Platform::LogSeam::Kind::Fatal:
        Core::ConditionError("%s", line);
    }
}

} // namespace

GameApplication::GameApplication()
    : _companyName("Quellant"), _appName("Corvane"), _appTitle("Corvane"), _appVersion("1.00") {
    CORVANE_CONSTRUCT_SINGLETON;
}

GameApplication::~GameApplication() {
    CORVANE_DESTRUCT_SINGLETON;
}

// Starts at 1 to leave out the program name, so no arguments give an empty line. The quotes keep
// an argument in one piece: the two arguments -level and my map become -level "my map".
Util::String GameApplication::JoinCommandLine(int argc, const char* const* argv) {
    Util::String line;
    for (int i = 1; i < argc; i++) {
        if (i > 1) {
            line.Append(" ");
        }
        const Util::String arg(argv[i]);
        const bool quote = arg.FindStringIndex(" ", 0) >= 0 || arg.FindStringIndex("\t", 0) >= 0;
        if (quote) {
            line.Append("\"");
        }
        line.Append(arg);
        if (quote) {
            line.Append("\"");
        }
    }
    return line;
}

bool GameApplication::Open() {
    _isOpen = true;
    // At the end of the frame: a screen asks from inside the frame's passes,
    // which must not see the game torn down under them.
    Game::Application().requestState = [this](const Util::String& state) { SetPendingState(state); };
    // Settled before the core and content servers are created, as both are given the name before
    // they open.
    if (_args.HasArg("-appname")) {
        _appName = _args.GetString("-appname", _appName);
    }

    _coreServer = Core::CoreServer::Create();
    _coreServer->SetCompanyName(_companyName);
    _coreServer->SetAppName(_appName);
    _coreServer->Open();
    for (const Ptr<IO::ConsoleHandler>& handler : _consoleHandlers) {
        IO::Console::Instance()->AttachHandler(handler);
    }

    _gameContentServer = IO::GameContentServer::Create();
    _gameContentServer->SetAppName(_appName);
    _gameContentServer->SetAppTitle(_appTitle);
    _gameContentServer->SetAppVersion(_appVersion);
    _gameContentServer->Open();

    _ioServer = IO::IoServer::Create();
    _ioServer->MountStandardArchives();

    _ioInterface = IO::IoInterface::Create();
    _ioInterface->Open();

    // At the front of the handlers: every line reaches the log before the
    // terminal handler, which ends the process on an error.
    IO::Console::Instance()->AttachHandler(IO::LogFileConsoleHandler::Create());
    // Set only after the log handler is attached, so that the platform's lines find the log in
    // place.
    Platform::LogSeam::SetWriter(WritePlatformLine);
    // Needs the standard archives mounted, as a mounted export_win32 counts as the data; missing
    // data ends the start here.
    CheckDataTree();

    _gameServer = Game::GameServer::Create();
    _gameServer->Open();
    Core::Printf("GameApplication::Open(): %s %s\n", _appName.AsCharPtr(), _appVersion.AsCharPtr());

    SetupGameFeatures();
    // Emptied before the handlers are set up, so a state that SetupStateHandlers requests is still
    // there when Run starts.
    _currentState = Util::String();
    _nextState = Util::String();
    SetupStateHandlers();
    return true;
}

void GameApplication::CheckDataTree() const {
    const IO::URI exportTree("export_win32:");
    if (_ioServer->DirectoryExists(exportTree) || _ioServer->IsArchiveMounted(IO::URI("root:export_win32"))) {
        return;
    }
    std::string home = Platform::SystemFolders::HomeFolder();
    // Trailing slashes are cut for the message: "/games/data//" becomes "/games/data", while a
    // lone "/" stays because the size must be above 1.
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    const char* homeOverride = std::getenv(Platform::SystemFolders::kHomeOverride);
    Util::String where;
    if (homeOverride == nullptr) {
        where.Format("(%s is not set, so the data is looked for in the program's folder)",
                     Platform::SystemFolders::kHomeOverride);
    } else if (*homeOverride == 0) {
        // Set to nothing: the program's folder, as when unset, but said as it is.
        where.Format("(%s is empty, so the data is looked for in the program's folder)",
                     Platform::SystemFolders::kHomeOverride);
    } else {
        where.Format("(%s is '%s')", Platform::SystemFolders::kHomeOverride, homeOverride);
    }
    Core::Error("The game's data is not there: '%s' %s %s. Set %s to the folder that holds the game's data.\n",
                home.c_str(),
                Platform::FileSystem::DirectoryExists(home.c_str()) ? "holds no export_win32 folder" : "does not exist",
                where.AsCharPtr(), Platform::SystemFolders::kHomeOverride);
}

void GameApplication::Run() {
    while (_currentState != kGameApplicationExitState) {
        _coreServer->Trigger();
        _gameServer->OnFrame();
        if (_frameCallback) {
            _frameCallback();
        }

        // A copy, taken after the callback and kept through the handler's frame. If the handler
        // itself calls RequestState("Exit") and then returns its own name, the answer equals this
        // copy and no switch follows; compared with the live _currentState it would differ and
        // undo the exit.
        const Util::String state = _currentState;
        if (state == kGameApplicationExitState) {
            return;
        }
        Util::String wanted;
        if (!state.IsEmpty()) {
            Ptr<StateHandler> handler = FindStateHandler(state);
            if (handler.IsValid()) {
                wanted = handler->OnFrame();
            } else if (_stateWithoutHandler != state) {
                _stateWithoutHandler = state;
                Core::Warning("GameApplication::Run(): no handler for the state '%s'\n", state.AsCharPtr());
            }
        }
        // A pending name is not compared with the current one, so asking for the running state
        // leaves and enters it again, while a handler that returns its own name stays.
        if (!_pendingState.IsEmpty()) {
            RequestState(_pendingState);
        } else if (!wanted.IsEmpty() && wanted != state) {
            RequestState(wanted);
        }
        PaceFrame();
    }
}

void GameApplication::PaceFrame() {
    if (!_framesPaced) {
        return;
    }
    // The choice waits until the display device is open, since the refresh rate and vertical sync
    // come from it. Until then frames run without a wait, and each one tries again.
    if (!_paceChosen) {
        if (!CoreGraphics::DisplayDevice::HasInstance() || !CoreGraphics::DisplayDevice::Instance()->IsOpen()) {
            return;
        }
        const CoreGraphics::DisplayDevice& display = *CoreGraphics::DisplayDevice::Instance();
        const uint32_t refreshHz = display.GetRefreshRate();
        _framePacer.SetIntervalSec(FramePacer::ChooseIntervalSec(false, display.IsVerticalSync(), refreshHz));
        _paceChosen = true;
        // A zero interval is kept out of the division. An interval of 0.01 s prints as 100.0 Hz.
        if (_framePacer.GetIntervalSec() > 0.0) {
            Core::Printf("GameApplication: frames paced to %.1f Hz (the display says %u Hz)\n",
                         1.0 / _framePacer.GetIntervalSec(), refreshHz);
        }
    }
    _framePacer.WaitForTurn();
}

void GameApplication::Close() {
    // Fresh seams drop the requestState callback, which holds this object's address, before
    // anything is torn down.
    Game::Application() = Game::ApplicationSeams();
    _args.Clear();
    CleanupGameFeatures();
    CleanupStateHandlers();

    _gameServer->Close();
    _gameServer = nullptr;
    _ioInterface->Close();
    _ioInterface = nullptr;
    // Not closed: released with its last reference.
    _ioServer = nullptr;
    // Unhooked while the core server is still open, because WritePlatformLine prints through Core.
    Platform::LogSeam::SetWriter(nullptr);
    _coreServer->Close();
    _coreServer = nullptr;
    _gameContentServer->Close();
    _gameContentServer = nullptr;
    _isOpen = false;
}

// Empties the members by hand, because the last call does not come back to the entry point, which
// keeps this object.
void GameApplication::Exit() {
    const int exitCode = _exitCode;
    _companyName = Util::String();
    _appName = Util::String();
    _appTitle = Util::String();
    _appVersion = Util::String();
    _pendingState = Util::String();
    _currentState = Util::String();
    _nextState = Util::String();
    _stateWithoutHandler = Util::String();
    _stateHandlers.Clear();
    _args.Clear();
    _frameCallback = nullptr;
    _consoleHandlers.Clear();
    Core::SysFunc::Exit(exitCode);
}

// The handler is entered before the call, so it can already look itself up by name from
// OnAttachToApplication.
void GameApplication::AddStateHandler(const Ptr<StateHandler>& handler) {
    _stateHandlers.Add(handler->GetName(), handler);
    handler->OnAttachToApplication();
}

Ptr<StateHandler> GameApplication::FindStateHandler(const Util::String& name) const {
    const int index = _stateHandlers.FindIndex(name);
    return index < 0 ? Ptr<StateHandler>() : _stateHandlers.ValueAtIndex(index);
}

// The copy into _nextState comes first because name may be _pendingState itself, as it is from
// Run, and SetState empties that.
void GameApplication::RequestState(const Util::String& name) {
    _nextState = name;
    SetState();
}

Ptr<StateHandler> GameApplication::GetCurrentStateHandler() const {
    return FindStateHandler(_currentState);
}

// The old handler is told while it is still the current one and the new one after _currentState
// has changed, so GetCurrentStateHandler gives each of them itself. Going from "GameState" to
// "Exit" calls OnStateLeave("Exit") and no OnStateEnter.
void GameApplication::SetState() {
    if (!_currentState.IsEmpty()) {
        Ptr<StateHandler> current = FindStateHandler(_currentState);
        if (current.IsValid()) {
            current->OnStateLeave(_nextState);
        }
    }
    const Util::String previous = _currentState;
    _currentState = _nextState;
    if (!_currentState.IsEmpty() && _currentState != kGameApplicationExitState) {
        Ptr<StateHandler> next = FindStateHandler(_currentState);
        if (next.IsValid()) {
            next->OnStateEnter(previous);
        }
    }
    _pendingState = Util::String();
}

// Calls no OnStateLeave: a handler whose state ended through "Exit" was told by SetState, while
// the feature units were still attached.
void GameApplication::CleanupStateHandlers() {
    _pendingState = Util::String();
    _currentState = Util::String();
    _nextState = Util::String();
    for (int i = 0; i < _stateHandlers.Size(); i++) {
        _stateHandlers.ValueAtIndex(i)->OnRemoveFromApplication();
    }
    _stateHandlers.Clear();
}

void GameApplication::SetupGameFeatures() {
    // Fixed order: graphics, 2D graphics, base game, 2D input, script, UI,
    // 2D game.
    _graphicsFeatureUnit = GraphicsFeatureUnit::Create();
    AttachFeatureUnit(_graphicsFeatureUnit.Cast<FeatureUnit>());
    _w2dGraphicsFeatureUnit = W2DGraphicsFeatureUnit::Create();
    AttachFeatureUnit(_w2dGraphicsFeatureUnit.Cast<FeatureUnit>());
    _baseGameFeatureUnit = BaseGameFeatureUnit::Create();
    AttachFeatureUnit(_baseGameFeatureUnit.Cast<FeatureUnit>());
    _w2dInputFeatureUnit = W2DInputFeatureUnit::Create();
    AttachFeatureUnit(_w2dInputFeatureUnit.Cast<FeatureUnit>());
    _scriptFeatureUnit = ScriptFeatureUnit::Create();
    AttachFeatureUnit(_scriptFeatureUnit.Cast<FeatureUnit>());
    _uiFeatureUnit = UIFeatureUnit::Create();
    AttachFeatureUnit(_uiFeatureUnit.Cast<FeatureUnit>());
    _w2dGameFeatureUnit = W2DGameFeatureUnit::Create();
    AttachFeatureUnit(_w2dGameFeatureUnit.Cast<FeatureUnit>());
}

void GameApplication::AttachFeatureUnit(const Ptr<FeatureUnit>& unit) {
    unit->SetCmdLineArgs(_args);
    _gameServer->AttachGameFeature(unit);
}

void GameApplication::CleanupGameFeatures() {
    // Fixed order: script, 2D input, 2D game, base game, 2D graphics, UI, graphics.
    RemoveFeatureUnit(_scriptFeatureUnit);
    // This is not the attach order reversed: script goes before the later attached UI and 2D game
    // units, and the UI outlives the 2D graphics.
    RemoveFeatureUnit(_w2dInputFeatureUnit);
    RemoveFeatureUnit(_w2dGameFeatureUnit);
    RemoveFeatureUnit(_baseGameFeatureUnit);
    RemoveFeatureUnit(_w2dGraphicsFeatureUnit);
    RemoveFeatureUnit(_uiFeatureUnit);
    RemoveFeatureUnit(_graphicsFeatureUnit);
}

// Takes the member by reference to null it, so a second call does nothing.
template <class UNIT>
void GameApplication::RemoveFeatureUnit(Ptr<UNIT>& unit) {
    if (unit.IsValid()) {
        _gameServer->RemoveGameFeature(unit.template Cast<FeatureUnit>());
        unit = nullptr;
    }
}

} // namespace App
