#include "coreui/Win360CoreUIRenderer.h"

#include "foundation/core/Debug.h"

CORVANE_IMPLEMENT_CLASS(Win360CoreUIRenderer, "WUIR", CoreUIRendererBase);

Win360CoreUIRenderer::Win360CoreUIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win360CoreUIRenderer::~Win360CoreUIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void Win360CoreUIRenderer::OnLostDevice() {
    Core::Printf("%s", "\nWin360CoreUIRenderer::OnLostDevice");
}

void Win360CoreUIRenderer::OnResetDevice() {}
