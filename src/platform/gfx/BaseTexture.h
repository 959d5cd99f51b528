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
    enum class PreLoadResult {
        Done,      // the device had the pixels already, or keeps none
        Uploaded,  // they went up now
        Pending,   // the device is still making room for them: ask again later
    };
    // Brings a managed texture's pixels into the device now rather than at
    // its first draw. Main thread.
    virtual PreLoadResult PreLoad() { return PreLoadResult::Done; }
};

} // namespace Platform::Gfx
