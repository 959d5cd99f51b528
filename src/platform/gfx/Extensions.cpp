#include "platform/gfx/Extensions.h"

#include <cstring>
#include <memory>

#include "platform/gfx/Backend.h"
#include "platform/gfx/DecodedImage.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"

namespace Platform::Gfx {

namespace {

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
    if (IsDefault(width)) width = kDefaultCreateSize;
    if (IsDefault(height)) height = kDefaultCreateSize;
    if (levels == kDefaultSize) levels = 0;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

Result Extensions::GetImageInfoFromFileInMemory(const void* data, uint32_t sizeBytes, ImageInfo& info) {
    return ImageCodec::GetInfo(data, sizeBytes, info);
}

Result Extensions::CreateTextureFromFileInMemoryEx(Device* device, const void* data, uint32_t sizeBytes, uint32_t width,
                                                   uint32_t height, uint32_t mipLevels, uint32_t usage, Format format, Pool pool,
                                                   uint32_t filter, uint32_t mipFilter, uint32_t colorKey, ImageInfo* sourceInfo,
                                                   void* palette, Texture** texture) {
    if (!device || !texture || !data || sizeBytes == 0) {
        return Results::InvalidCall;
    }
    *texture = nullptr;
    if (format == Format::Unknown || static_cast<uint32_t>(format) == kDefaultSize) {
        format = Format::A8R8G8B8;
    }
    if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) {
        return Results::InvalidCall;
    }
    if (pool == Pool::Default && !(usage & Usage::Dynamic)) {
        return Results::InvalidCall;
    }
    ImageInfo info;
    Result r = ImageCodec::GetInfo(data, sizeBytes, info);
    if (Failed(r)) {
        return r;
    }
    if (IsDefault(width)) width = NextPowerOfTwo(info.width);
    if (IsDefault(height)) height = NextPowerOfTwo(info.height);
    if (width == kDefaultNonPow2) width = info.width;
    if (height == kDefaultNonPow2) height = info.height;
    if (mipLevels == kDefaultSize) mipLevels = 0;
    // The decoders take up to 16384 a side: a small hostile file could make
    // them fill a gigabyte for a texture the device refuses anyway.
    Caps caps;
    r = device->GetDeviceCaps(caps);
    if (Failed(r)) {
        return r;
    }
    if (width > caps.maxTextureWidth || height > caps.maxTextureHeight) {
        return Results::InvalidCall;
    }
    DecodedImage image;
    r = ImageCodec::Decode(data, sizeBytes, image);
    if (Failed(r)) {
        return r;
    }
    if (sourceInfo) {
        *sourceInfo = info;
    }

    Texture* created = nullptr;
    r = device->CreateTexture(width, height, mipLevels, usage, format, pool, &created);
    if (Failed(r)) {
        return r;
    }
    DecodedImage placed = ImageCodec::Place(image, width, height);
    if (colorKey != 0) {
        for (size_t i = 0; i < placed.pixels.size(); i += 4) {
            uint32_t argb = static_cast<uint32_t>(placed.pixels[i + 3]) << 24 | static_cast<uint32_t>(placed.pixels[i + 2]) << 16 |
                            static_cast<uint32_t>(placed.pixels[i + 1]) << 8 | placed.pixels[i];
            if (argb == colorKey) {
                std::memset(&placed.pixels[i], 0, 4);
            }
        }
    }
    LockedRect locked;
    r = created->LockRect(0, locked, nullptr, 0);
    if (Failed(r)) {
        created->Release();
        return r;
    }
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                    &placed.pixels[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4);
    }
    r = created->UnlockRect(0);
    if (Failed(r)) {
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
    auto description = std::make_shared<EffectDescription>();
    std::string error;
    if (!EffectDescription::Parse(static_cast<const char*>(data), sizeBytes, *description, error)) {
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
    desc.charSet = static_cast<uint8_t>(charSet);
    desc.outputPrecision = static_cast<uint8_t>(outputPrecision);
    desc.quality = static_cast<uint8_t>(quality);
    desc.pitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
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
    LockedRect locked;
    r = surface->LockRect(locked, nullptr, LockFlags::ReadOnly);
    if (Failed(r)) {
        return r;
    }
    width = desc.width;
    height = desc.height;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * width * 4], static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                    static_cast<size_t>(width) * 4);
    }
    return surface->UnlockRect();
}

Result Extensions::SaveSurfaceToPngInMemory(Surface* surface, std::vector<uint8_t>& png) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    Result r = ReadSurface(surface, width, height, pixels);
    if (Failed(r)) {
        return r;
    }
    return ImageCodec::EncodePng(pixels.data(), width, height, png);
}

} // namespace Platform::Gfx
