/*
 * Holds a texture's description as plain values on top of ResourceBase. The setters only record
 * what they are given: they neither check it nor resize anything, so whoever creates the real
 * texture must keep the values in step with it.
 */
#pragma once

#include "render/PixelFormat.h"
#include "render/ResourceBase.h"

#include <cstdint>

namespace Base {

// What every texture records of itself: its type, size, mip-level count and
// pixel format, kept after Unload.
class TextureBase : public ResourceBase {
    CORVANE_DECLARE_CLASS(Base::TextureBase);

public:
    enum Type : uint32_t {
        InvalidType = 0,
        Texture2D = 1,
    };

    TextureBase();

    void SetType(Type type) { _type = type; }
    Type GetType() const { return _type; }
    void SetWidth(uint32_t width) { _width = width; }
    uint32_t GetWidth() const { return _width; }
    void SetHeight(uint32_t height) { _height = height; }
    uint32_t GetHeight() const { return _height; }
    void SetDepth(uint32_t depth) { _depth = depth; }
    uint32_t GetDepth() const { return _depth; }
    void SetNumMipLevels(uint32_t levels) { _numMipLevels = levels; }
    uint32_t GetNumMipLevels() const { return _numMipLevels; }
    void SetPixelFormat(uint32_t format) { _pixelFormat = format; }
    uint32_t GetPixelFormat() const { return _pixelFormat; }

protected:
    ~TextureBase() override;

private:
    // Until the setters run, the record reads as an invalid type and format with zero sizes, which
    // tells an undescribed texture from a described one.
    Type _type = InvalidType;
    uint32_t _width = 0;
    uint32_t _height = 0;
    uint32_t _depth = 0;
    uint32_t _numMipLevels = 0;
    uint32_t _pixelFormat = CoreGraphics::PixelFormat::InvalidPixelFormat;
};

} // namespace Base
