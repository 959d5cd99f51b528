/*
 * Registers the concrete server and keeps its own instance pointer, set and cleared alongside the
 * base's separate one.
 */
#include "io/GameContentServer.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::GameContentServer, "IGCS", Base::GameContentServerBase);

constinit GameContentServer* GameContentServer::_instance = nullptr;

GameContentServer::GameContentServer() {
    _instance = this;
}

GameContentServer::~GameContentServer() {
    _instance = nullptr;
}

} // namespace IO
