#include "coreui/FontServer.h"

namespace WonderText {

CORVANE_IMPLEMENT_CLASS(WonderText::FontServer, "WTSV", Core::RefCounted);

FontServer::FontServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

FontServer::~FontServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace WonderText
