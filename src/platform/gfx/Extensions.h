#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

struct PreparedTexture;
class Device;
class Effect;
class EffectPool;
class Font;
class Sprite;
class Surface;
class Texture;

// The helper calls of the drawing layer, in the shape of the D3DX 9 calls the
// engine makes. They work through the Device interface, so they behave the
// same on the real device and on the fake one.
class Extensions {
public:
    // Width or height 0 or kDefaultSize means 256; levels 0 a full chain.
    // Other sizes are taken as they are.
    static Result CreateTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                Pool pool, Texture** texture);

    // On failure error (when given) says why, here and in Prepare below.
    static Result GetImageInfoFromFileInMemory(const void* data, uint32_t sizeBytes, ImageInfo& info,
                                               std::string* error = nullptr);

    // Decodes a JPEG, PNG or DDS file (level 0) into a new texture of format
    // A8R8G8B8 or X8R8G8B8. Width and height 0 or kDefaultSize take the image
    // size up to the next power of two; kDefaultNonPow2 takes it unchanged.
    // The image is never scaled: it sits in the top-left corner and the rest
    // of the texture is transparent black. Only level 0 is filled. A non-zero
    // colour key (0xAARRGGBB) turns matching texels transparent black.
    // The pool must allow locking (managed, system memory, or dynamic).
    static Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, uint32_t sizeBytes, uint32_t width,
                                                  uint32_t height, uint32_t mipLevels, uint32_t usage, Format format, Pool pool,
                                                  uint32_t filter, uint32_t mipFilter, uint32_t colorKey, ImageInfo* sourceInfo,
                                                  void* palette, Texture** texture);

    // The two halves of CreateTextureFromFileInMemoryEx, for a file decoded
    // away from the device's thread. Prepare needs no device: it applies the
    // same size rule and colour key, refuses a texture larger than maxWidth x
    // maxHeight (the device's caps) before decoding, and decodes level 0 into
    // prepared. Any thread.
    static Result PrepareTextureFromFileInMemory(const void* data, uint32_t sizeBytes, uint32_t width, uint32_t height,
                                                 Format format, uint32_t colorKey, uint32_t maxWidth, uint32_t maxHeight,
                                                 PreparedTexture& prepared, std::string* error = nullptr);
    // Makes the texture and hands it the prepared level without a copy.
    static Result CreateTextureFromPrepared(Device* device, PreparedTexture& prepared, uint32_t mipLevels, uint32_t usage, Pool pool,
                                            Texture** texture);

    // Creates an effect from a file of our effect format (data/shd/FORMAT.md).
    // Defines and include handlers are not supported and must be null. A text
    // that does not parse gives InvalidData, with the reason in errors.
    static Result CreateEffect(Device* device, const void* data, uint32_t sizeBytes, const void* defines, const void* include,
                               uint32_t flags, EffectPool* pool, Effect** effect, std::string* errors);
    static Result CreateEffectPool(EffectPool** pool);

    static Result CreateFont(Device* device, int32_t height, uint32_t width, uint32_t weight, uint32_t mipLevels, bool italic,
                             uint32_t charSet, uint32_t outputPrecision, uint32_t quality, uint32_t pitchAndFamily,
                             const char* faceName, Font** font);
    static Result CreateSprite(Device* device, Sprite** sprite);

    // A screenshot of a surface (such as the back buffer) as PNG file bytes.
    static Result SaveSurfaceToPngInMemory(Surface* surface, std::vector<uint8_t>& png);
    // The surface's pixels, B, G, R, A, top row first.
    static Result ReadSurface(Surface* surface, uint32_t& width, uint32_t& height, std::vector<uint8_t>& pixels);
};

} // namespace Platform::Gfx
