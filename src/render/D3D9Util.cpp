/*
 * Maps one usage code to a memory pool and to usage flags; a resource must take both from the same
 * code to get a matching pair.
 */
#include "render/D3D9Util.h"

#include "foundation/core/Debug.h"

namespace Direct3D9 {

namespace Gfx = Platform::Gfx;

Gfx::Pool D3D9Util::AsD3D9Pool(uint32_t usage) {
    switch (usage) {
    case 0: return Gfx::Pool::Managed;
    case 1: return Gfx::Pool::Default;
    case 2: return Gfx::Pool::SystemMemory;
    default: Core::Error("D3D9Util::AsD3D9Pool(): invalid usage parameter!");
    }
}

uint32_t D3D9Util::AsD3D9Usage(uint32_t usage) {
    switch (usage) {
    // No Dynamic flag here: Direct3D 9 does not allow it in the managed pool that code 0 selects.
    case 0: return Gfx::Usage::WriteOnly;
    case 1: return Gfx::Usage::Dynamic | Gfx::Usage::WriteOnly;
    case 2: return Gfx::Usage::Dynamic;
    default: Core::Error("D3D9Util::AsD3D9Usage(): invalid usage parameter!");
    }
}

} // namespace Direct3D9
