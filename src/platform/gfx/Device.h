#pragma once

#include <memory>
#include <string>

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

class BaseTexture;
class Effect;
class EffectDescription;
class EffectPool;
class Font;
class IndexBuffer;
class Query;
class Sprite;
class Surface;
class Texture;
class VertexBuffer;
class VertexDeclaration;
struct FontDesc;

// The drawing device on the main window, in the shape of a Direct3D 9 device.
// Its back buffer is an offscreen picture of the back-buffer size that keeps
// the last finished frame until the next one is drawn over it; Present shows it.
// All calls belong to the thread that created the device.
class Device : public Unknown {
public:
    virtual Result TestCooperativeLevel() = 0;
    virtual Result Reset(PresentParameters& parameters) = 0;
    virtual Result Present() = 0;
    virtual Result GetDeviceCaps(Caps& caps) = 0;
    virtual Result GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) = 0;

    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Clears the viewport (or the given rectangles) of the render target. The
    // colour is 0xAARRGGBB and reaches the target exactly, byte for byte.
    virtual Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result GetViewport(Viewport& viewport) = 0;
    virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual Result GetRenderState(uint32_t state, uint32_t& value) = 0;
    virtual Result SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) = 0;
    virtual Result SetRenderTarget(uint32_t index, Surface* surface) = 0;
    virtual Result SetDepthStencilSurface(Surface* surface) = 0;
    // Copies between surfaces; null rectangles mean whole surfaces, and a
    // copy between rectangles of different sizes scales.
    virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect, TextureFilter filter) = 0;

    // Levels 0 make a full chain. Textures in the managed pool keep a copy in
    // memory and survive Reset; render targets hold no copy and cannot be locked.
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool, Texture** texture) = 0;
    virtual Result CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) = 0;
    virtual Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) = 0;
    virtual Result CreateQuery(QueryType type, Query** query) = 0;

    virtual Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offsetBytes, uint32_t strideBytes) = 0;
    virtual Result SetVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual Result SetIndices(IndexBuffer* indices) = 0;
    virtual Result SetTexture(uint32_t stage, BaseTexture* texture) = 0;
    // Only null is accepted: programs come from effects. Null returns to the
    // device's own program (texture times vertex colour).
    virtual Result SetVertexShader(const void* shader) = 0;
    virtual Result SetPixelShader(const void* shader) = 0;
    virtual Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // No index buffer can be made, so this answers InvalidCall after its checks.
    virtual Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) = 0;

    // The helpers' creation entry points (see Extensions).
    virtual Result CreateEffect(std::shared_ptr<const EffectDescription> description, EffectPool* pool, Effect** effect) = 0;
    virtual Result CreateFont(const FontDesc& desc, Font** font) = 0;
    virtual Result CreateSprite(Sprite** sprite) = 0;

    // What the device does the slower way on this driver, and why, in the
    // layer's words, for the log; empty when nothing.
    virtual std::string GetNotice() { return std::string(); }
};

// Vertices a primitive count covers for a primitive type; 0 for an unknown type.
uint32_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount);

} // namespace Platform::Gfx
