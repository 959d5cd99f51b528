/*
 * Holds the one out-of-line operation of the base, a depth resolve that ends in an error unless a
 * subclass overrides it.
 */
#include "render/RenderTargetBase.h"

#include "foundation/core/Debug.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::RenderTargetBase, "RTGB", Core::RefCounted);

void RenderTargetBase::ResolveDepthBuffer() {
    Core::Error("RenderTargetBase::ResolveDepthBuffer not implemented!");
}

} // namespace Base
