#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

// What a texture stage or an effect parameter binds.
class BaseTexture : public Unknown {
public:
    virtual uint32_t GetLevelCount() = 0;
    virtual ResourceType GetType() = 0;
    // Brings a managed texture's pixels into the device now rather than at
    // its first draw; true when that took an upload, false when the device
    // had them already (or keeps none). Main thread.
    virtual bool PreLoad() { return false; }
};

} // namespace Platform::Gfx
