#pragma once

#include <memory>

namespace Platform::Gfx {

// Shared by a device and the objects it made: GL names are only deleted while
// the device's context still exists (afterwards the context took them along).
struct GlContextToken {
    bool alive = true;
};

using GlContextTokenPtr = std::shared_ptr<GlContextToken>;

} // namespace Platform::Gfx
