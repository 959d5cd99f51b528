/*
 * Creates the console on Open, drives it from Trigger and releases its reference on Close, with
 * defaults for the names and root directory.
 */
#include "foundation/core/CoreServer.h"

#include "foundation/console/Console.h"

namespace Core {

CORVANE_IMPLEMENT_CLASS(Core::CoreServer, "CORS", Core::RefCounted);

CoreServer::CoreServer() : _companyName("Quellant"), _appName("Tirrel3"), _rootDirectory("home:") {
    CORVANE_CONSTRUCT_SINGLETON;
}

CoreServer::~CoreServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void CoreServer::Open() {
    _isOpen = true;
    _console = IO::Console::Create();
    // Named before Open attaches a handler that may need the name.
    _console->SetAppName(_appName);
    _console->Open();
}

void CoreServer::Close() {
    _console = nullptr;
    _isOpen = false;
}

void CoreServer::Trigger() {
    if (_console.IsValid()) {
        _console->Update();
    }
}

} // namespace Core
