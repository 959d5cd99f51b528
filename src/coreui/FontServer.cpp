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

uint32_t FontServer::DrawText(Util::Array<CoreUI::RenderBatch>&, uint32_t, float*, const UIElementRenderData&, float,
                              const Math::matrix44&, uint32_t) {
    return 0;
}

} // namespace WonderText
