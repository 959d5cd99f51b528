#include "coreui/CoreUIRendererBase.h"

#include "foundation/core/Debug.h"

CORVANE_IMPLEMENT_CLASS(CoreUIRendererBase, "UIRB", Core::RefCounted);

CoreUIRendererBase::CoreUIRendererBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CoreUIRendererBase::~CoreUIRendererBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void CoreUIRendererBase::ChangeParticleImage(uint32_t elementId, int32_t value1, int32_t value2, intptr_t value3, int32_t value4) {
    Core::Printf("%s", "\nEmitter change FAILED! Can't find particle or it's not created yet!\n");
}
