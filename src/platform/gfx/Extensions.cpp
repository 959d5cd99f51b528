/*
 * Checks and normalises the arguments of the texture, effect, font, sprite and screenshot helpers,
 * then passes them on to a Device, a Surface, the image codec or the current Backend. An image
 * file becomes a texture in two steps: the first decodes it into a TextureLevel held by a
 * PreparedTexture, the second creates the device texture and hands that level over. The second
 * step refuses a PreparedTexture without a level, so the first must have succeeded. No state is
 * kept here between calls.
 */
#include "platform/gfx/Extensions.h"

#include <cstring>
#include <memory>

#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/PreparedTexture.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLevel.h"

namespace Platform::Gfx {

namespace {

// Stands in for an open size in CreateTexture alone; the file loader derives its default from the
// image instead.
constexpr uint32_t kDefaultCreateSize = 256;

bool IsDefault(uint32_t size) {
    return size == 0 || size == kDefaultSize;
}

} // namespace

Result Extensions::CreateTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, Texture** texture) {
    if (!device || !texture) {
        return Results::InvalidCall;
    }
    // Each side is defaulted on its own: width 0 with height 64 asks the device for 256 x 64.
    if (IsDefault(width)) width = kDefaultCreateSize;
    if (IsDefault(height)) height = kDefaultCreateSize;
    if (levels == kDefaultSize) levels = 0;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

Result Extensions::GetImageInfoFromFileInMemory(const void* data, uint32_t sizeBytes, ImageInfo& info, std::string* error) {
    return ImageCodec::GetInfo(data, sizeBytes, info, error);
}

// Nothing is scaled and no lower level is built, so filter and mipFilter play no part in the
// result.
Result Extensions::CreateTextureFromFileInMemoryEx(Device* device, const void* data, uint32_t sizeBytes, uint32_t width,
                                                   uint32_t height, uint32_t mipLevels, uint32_t usage, Format format, Pool pool,
                                                   uint32_t filter, uint32_t mipFilter, uint32_t colorKey, ImageInfo* sourceInfo,
                                                   void* palette, Texture** texture) {
    if (!device || !texture || !data || sizeBytes == 0) {
        return Results::InvalidCall;
    }
    *texture = nullptr;
    // Level 0 has to be written after creation, which this pool allows only for dynamic textures.
    // CreateTextureFromPrepared makes the same test because it can be called by itself; testing
    // here as well saves a decode whose result could not be used.
    if (pool == Pool::Default && !(usage & Usage::Dynamic)) {
        return Results::InvalidCall;
    }
    // The decoders take up to 16384 a side: a small hostile file could make
    // them fill a gigabyte for a texture the device refuses anyway.
    Caps caps;
    Result r = device->GetDeviceCaps(caps);
    if (Failed(r)) {
        return r;
    }
    PreparedTexture prepared;
    r = PrepareTextureFromFileInMemory(data, sizeBytes, width, height, format, colorKey, caps.maxTextureWidth,
                                       caps.maxTextureHeight, prepared);
    if (Failed(r)) {
        return r;
    }
    r = CreateTextureFromPrepared(device, prepared, mipLevels, usage, pool, texture);
    // The caller's sourceInfo is written only once the texture exists, so a failure at any step
    // leaves it as it was.
    if (Succeeded(r) && sourceInfo) {
        *sourceInfo = prepared.info;
    }
    return r;
}

Result Extensions::PrepareTextureFromFileInMemory(const void* data, uint32_t sizeBytes, uint32_t width, uint32_t height,
                                                  Format format, uint32_t colorKey, uint32_t maxWidth, uint32_t maxHeight,
                                                  PreparedTexture& prepared, std::string* error) {
    // Drops whatever an earlier call left behind. The level is stored as the very last step, so
    // after a failure CreateTextureFromPrepared cannot pick up an old or half-decoded picture.
    prepared = PreparedTexture();
    if (!data || sizeBytes == 0) {
        return Results::InvalidCall;
    }
    // Both ways of leaving the format open end as A8R8G8B8. The two accepted formats share a
    // layout of 4 bytes per texel, which the decoder's output and the colour key loop below depend
    // on.
    if (format == Format::Unknown || static_cast<uint32_t>(format) == kDefaultSize) {
        format = Format::A8R8G8B8;
    }
    if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) {
        return Results::InvalidCall;
    }
    // Reads the image's size first, so that the texture size can be settled and checked before
    // memory is allocated for it.
    Result r = ImageCodec::GetInfo(data, sizeBytes, prepared.info, error);
    if (Failed(r)) {
        return r;
    }
    const ImageInfo& info = prepared.info;
    // A 300 x 200 image with both sides open gives 512 x 256; with kDefaultNonPow2 for both it
    // gives 300 x 200. Any other value stands as given, even when it is smaller than the image,
    // which is then cut off.
    if (IsDefault(width)) width = NextPowerOfTwo(info.width);
    if (IsDefault(height)) height = NextPowerOfTwo(info.height);
    if (width == kDefaultNonPow2) width = info.width;
    if (height == kDefaultNonPow2) height = info.height;
    if (width == 0 || height == 0 || width > maxWidth || height > maxHeight) {
        if (error) {
            *error = "a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is larger than the device takes (" + std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + ")";
        }
        return Results::InvalidCall;
    }
    // The decoder writes every texel itself: the memory is not cleared first,
    // and no other copy of the picture is made.
    auto level = std::make_unique<TextureLevel>(width, height, false);
    uint8_t* bits = level->GetBits();
    const size_t pitch = level->GetPitch();
    r = ImageCodec::DecodeInto(data, sizeBytes, bits, pitch, width, height, error);
    if (Failed(r)) {
        return r;
    }
    // The alpha byte takes part in the comparison: key 0xFF000000 clears opaque black (bytes 0, 0,
    // 0, 255) but not black with alpha 254. Key 0 means no key. The loop steps through width x
    // height texels without using pitch, so it relies on rows that follow each other without
    // padding.
    if (colorKey != 0) {
        uint8_t* texel = bits;
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i, texel += 4) {
            uint32_t argb = static_cast<uint32_t>(texel[3]) << 24 | static_cast<uint32_t>(texel[2]) << 16 |
                            static_cast<uint32_t>(texel[1]) << 8 | texel[0];
            if (argb == colorKey) {
                std::memset(texel, 0, 4);
            }
        }
    }
    prepared.width = width;
    prepared.height = height;
    prepared.format = format;
    prepared.level = std::move(level);
    return Results::Ok;
}

Result Extensions::CreateTextureFromPrepared(Device* device, PreparedTexture& prepared, uint32_t mipLevels, uint32_t usage, Pool pool,
                                             Texture** texture) {
    if (!device || !texture || !prepared.level) {
        return Results::InvalidCall;
    }
    *texture = nullptr;
    if (pool == Pool::Default && !(usage & Usage::Dynamic)) {
        return Results::InvalidCall;
    }
    if (mipLevels == kDefaultSize) mipLevels = 0;
    // The new texture is held in a local until its level is in place, so the caller never receives
    // one whose level 0 was not filled.
    Texture* created = nullptr;
    Result r = device->CreateTexture(prepared.width, prepared.height, mipLevels, usage, prepared.format, pool, &created);
    if (Failed(r)) {
        return r;
    }
    r = created->AdoptLevel(0, prepared.level);
    if (Failed(r)) {
        // The texture was created by this call and nobody else has seen it, so its reference must
        // be given back here or it would leak.
        created->Release();
        return r;
    }
    *texture = created;
    return Results::Ok;
}

Result Extensions::CreateEffect(Device* device, const void* data, uint32_t sizeBytes, const void* defines, const void* include,
                                uint32_t flags, EffectPool* pool, Effect** effect, std::string* errors) {
    if (!device || !effect || !data || defines || include) {
        return Results::InvalidCall;
    }
    *effect = nullptr;
    // Shared ownership lets the effect go on using the parsed description after this function has
    // returned.
    auto description = std::make_shared<EffectDescription>();
    std::string error;
    if (!EffectDescription::Parse(static_cast<const char*>(data), sizeBytes, *description, error)) {
        // errors is written only when parsing fails; after any other outcome it still holds what
        // the caller had in it.
        if (errors) {
            *errors = error;
        }
        return Results::InvalidData;
    }
    return device->CreateEffect(description, pool, effect);
}

Result Extensions::CreateEffectPool(EffectPool** pool) {
    if (!pool) {
        return Results::InvalidCall;
    }
    // No device is passed in, so the pool comes from whichever backend is current at the time of
    // the call.
    return Backend::Current().CreateEffectPool(pool);
}

Result Extensions::CreateFont(Device* device, int32_t height, uint32_t width, uint32_t weight, uint32_t mipLevels, bool italic,
                              uint32_t charSet, uint32_t outputPrecision, uint32_t quality, uint32_t pitchAndFamily,
                              const char* faceName, Font** font) {
    if (!device || !font) {
        return Results::InvalidCall;
    }
    FontDesc desc;
    desc.height = height;
    desc.width = width;
    desc.weight = weight;
    desc.mipLevels = mipLevels;
    desc.italic = italic;
    // This cast and the three below keep the low 8 bits only: 0x186 would arrive as 0x86.
    desc.charSet = static_cast<uint8_t>(charSet);
    desc.outputPrecision = static_cast<uint8_t>(outputPrecision);
    desc.quality = static_cast<uint8_t>(quality);
    desc.pitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
    // desc carries the caller's pointer, not a copy of the name, so the string must stay alive
    // during the call. Null is replaced so that the device always gets a pointer to a string.
    desc.faceName = faceName ? faceName : "";
    return device->CreateFont(desc, font);
}

Result Extensions::CreateSprite(Device* device, Sprite** sprite) {
    if (!device || !sprite) {
        return Results::InvalidCall;
    }
    return device->CreateSprite(sprite);
}

Result Extensions::ReadSurface(Surface* surface, uint32_t& width, uint32_t& height, std::vector<uint8_t>& pixels) {
    if (!surface) {
        return Results::InvalidCall;
    }
    SurfaceDesc desc;
    Result r = surface->GetDesc(desc);
    if (Failed(r)) {
        return r;
    }
    // Up to this point the caller's width, height and pixels are untouched, so a surface that
    // cannot be described or locked leaves them unchanged.
    LockedRect locked;
    r = surface->LockRect(locked, nullptr, LockFlags::ReadOnly);
    if (Failed(r)) {
        return r;
    }
    width = desc.width;
    height = desc.height;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // Rows are copied one at a time because the surface's pitch may be larger than a row of
    // pixels, while the output is tightly packed. With width 300 and pitch 1280, row 2 is read at
    // byte 2560 and written at byte 2400.
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * width * 4], static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                    static_cast<size_t>(width) * 4);
    }
    // A failed unlock is reported as the result even though the pixels have already been copied.
    return surface->UnlockRect();
}

Result Extensions::SaveSurfaceToPngInMemory(Surface* surface, std::vector<uint8_t>& png) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    // ReadSurface also rejects a null surface, so no check is needed here. Its packed rows are the
    // layout that EncodePng takes.
    Result r = ReadSurface(surface, width, height, pixels);
    if (Failed(r)) {
        return r;
    }
    return ImageCodec::EncodePng(pixels.data(), width, height, png);
}

} // namespace Platform::Gfx
