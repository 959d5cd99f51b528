#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

class VertexBuffer : public Unknown {
public:
    // A size of 0 locks from the offset to the end. Discard gives fresh memory
    // whose old contents are gone; no-overwrite promises not to touch data in use.
    virtual Result Lock(uint32_t offsetBytes, uint32_t sizeBytes, void** data, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
    virtual Result GetDesc(VertexBufferDesc& desc) = 0;
};

} // namespace Platform::Gfx
