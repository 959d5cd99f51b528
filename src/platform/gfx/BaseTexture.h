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
};

} // namespace Platform::Gfx
