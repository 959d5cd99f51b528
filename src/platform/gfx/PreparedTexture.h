#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// Level 0 of a texture made from an image file before the texture itself:
// decoded into memory of the texture's size on any thread, then handed to a
// texture on the device's thread without a copy (Extensions).
struct PreparedTexture {
    // The file's own facts.
    ImageInfo info;
    // The texture's size and format.
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::A8R8G8B8;
    // The pixels, B, G, R, A; null once handed over.
    std::unique_ptr<TextureLevel> level;
};

} // namespace Platform::Gfx
