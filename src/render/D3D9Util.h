#pragma once

#include "platform/gfx/Types.h"

#include <cstdint>

namespace Direct3D9 {

// The memory pool and usage flags of a resource's usage code (0 managed,
// 1 dynamic, 2 system memory); any other code is fatal.
class D3D9Util {
public:
    static Platform::Gfx::Pool AsD3D9Pool(uint32_t usage);
    static uint32_t AsD3D9Usage(uint32_t usage);
};

} // namespace Direct3D9
