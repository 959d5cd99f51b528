#include "foundation/core/CoreServer.h"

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
    // TODO: create the process's IO::Console here and open it (it attaches
    // its standard handler), once the console exists:
    //     _console = IO::Console::Create();
    //     _console->Open();
}

void CoreServer::Close() {
    // TODO: release the console here once it exists: _console = nullptr;
    _isOpen = false;
}

void CoreServer::Trigger() {
    // TODO: _console->Update() once the console exists.
}

} // namespace Core
