#include "coreui/MagicServer.h"

namespace Magic {

CORVANE_IMPLEMENT_CLASS(Magic::MagicServer, "MSRV", Core::RefCounted);

MagicServer::MagicServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MagicServer::~MagicServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace Magic
