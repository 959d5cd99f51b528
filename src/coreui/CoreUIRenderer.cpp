/*
 * Registers the UI renderer class and ties its singleton to the object's construction and
 * destruction.
 */
#include "coreui/CoreUIRenderer.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::CoreUIRenderer, "CUIR", Win360CoreUIRenderer);

CoreUIRenderer::CoreUIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CoreUIRenderer::~CoreUIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace CoreUI
