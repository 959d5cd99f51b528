#pragma once

#include <array>
#include <memory>

#include "platform/gfx/Device.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;
class FakeSurface;

// The device without a GPU: every call is recorded; results can be scripted
// per method (a lost device through "Device::TestCooperativeLevel", a failed
// texture through "Device::CreateTexture", ...). Textures, vertex buffers and
// the back buffer are memory: Clear fills the render target and StretchRect
// copies, so what the engine copies and locks can be checked; draws only
// leave their record.
class FakeDevice : public Device, public FakeTagged {
public:
    FakeDevice(CallLog& log, const PresentParameters& parameters);
    ~FakeDevice() override;

    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters& parameters) override;
    Result Present() override;
    Result GetDeviceCaps(Caps& caps) override;
    Result GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Result SetViewport(const Viewport& viewport) override;
    Result GetViewport(Viewport& viewport) override;
    Result SetRenderState(uint32_t state, uint32_t value) override;
    Result GetRenderState(uint32_t state, uint32_t& value) override;
    Result SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override;
    Result SetRenderTarget(uint32_t index, Surface* surface) override;
    Result SetDepthStencilSurface(Surface* surface) override;
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect, TextureFilter filter) override;
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture) override;
    Result CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) override;
    Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) override;
    Result CreateQuery(QueryType type, Query** query) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offsetBytes, uint32_t strideBytes) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result SetIndices(IndexBuffer* indices) override;
    Result SetTexture(uint32_t stage, BaseTexture* texture) override;
    Result SetVertexShader(const void* shader) override;
    Result SetPixelShader(const void* shader) override;
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                uint32_t primitiveCount) override;
    Result CreateEffect(std::shared_ptr<const EffectDescription> description, EffectPool* pool, Effect** effect) override;
    Result CreateFont(const FontDesc& desc, Font** font) override;
    Result CreateSprite(Sprite** sprite) override;

    // For tests: the back buffer, and what stage 0 binds.
    FakeSurface& GetBackBufferSurface() { return *_backBuffer.Get(); }
    const PresentParameters& GetPresentParameters() const { return _parameters; }
    BaseTexture* GetBoundTexture(uint32_t stage) const { return stage < _textures.size() ? _textures[stage].Get() : nullptr; }
    // Clears the backend's pointer to this device when it goes.
    void SetRegistration(FakeDevice** slot) { _registration = slot; }

private:
    void MakeBackBuffer();

    CallLog& _log;
    PresentParameters _parameters;
    Ref<FakeSurface> _backBuffer;
    Ref<Surface> _renderTarget;
    Viewport _viewport;
    std::array<uint32_t, 256> _renderStates{};
    std::array<Ref<BaseTexture>, 8> _textures;
    FakeDevice** _registration = nullptr;
};

} // namespace Platform::Gfx
