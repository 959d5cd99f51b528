/*
 * Checks arguments, keeps a little device state and answers with scripted results where the log is
 * asked for one. Calls that are logged are logged before they can be refused, so failed attempts
 * show up as well. Back buffer, render target and viewport belong together: construction and a
 * successful Reset renew all three, and a new target in slot 0 resets the viewport, which in turn
 * bounds what Clear fills. Pixel work steps through memory four bytes at a time, and CreateTexture
 * admits only formats of that size.
 */
#include "platform/gfx/fake/FakeDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/EffectPool.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/fake/CallLog.h"
#include "platform/gfx/fake/FakeEffect.h"
#include "platform/gfx/fake/FakeFont.h"
#include "platform/gfx/fake/FakeQuery.h"
#include "platform/gfx/fake/FakeSprite.h"
#include "platform/gfx/fake/FakeSurface.h"
#include "platform/gfx/fake/FakeTexture.h"
#include "platform/gfx/fake/FakeVertexBuffer.h"

namespace Platform::Gfx {

namespace {

// Adds nothing but the tag, by which the log can name the declaration when it is passed to
// SetVertexDeclaration.
class FakeVertexDeclaration : public VertexDeclaration, public FakeTagged {
public:
    using VertexDeclaration::VertexDeclaration;
};

Rect WholeOf(const TextureLevel& level) {
    return {0, 0, static_cast<int32_t>(level.GetWidth()), static_cast<int32_t>(level.GetHeight())};
}

// Rectangles that don't meet give an empty one, not a negative size: left 0 to 10 against 20 to 30
// yields left 20 and right 10, and right is then raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Clips to the level first, so an area reaching outside never writes past the pixel memory, and an
// empty area writes nothing.
void Fill(TextureLevel& level, const Rect& area, uint32_t color) {
    Rect r = Intersect(area, WholeOf(level));
    // Lowest byte first, whatever the host's byte order: 0xFF102030 is stored as 30 20 10 FF.
    uint8_t bytes[4] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16),
                        static_cast<uint8_t>(color >> 24)};
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            std::memcpy(level.GetBits() + static_cast<size_t>(y) * level.GetPitch() + static_cast<size_t>(x) * 4, bytes, 4);
        }
    }
}

} // namespace

FakeDevice::FakeDevice(CallLog& log, const PresentParameters& parameters) : _log(log), _parameters(parameters) {
    MakeBackBuffer();
}

// Clears the slot only while it still names this device; a device created later may have taken it
// over, and that entry must stay.
FakeDevice::~FakeDevice() {
    if (_registration && *_registration == this) {
        *_registration = nullptr;
    }
}

// Used by the constructor and Reset. It drops this device's hold on the old back buffer, makes the
// new one the render target and opens the viewport to its full size, so a target or viewport set
// earlier is lost.
void FakeDevice::MakeBackBuffer() {
    // A width or height of 0 becomes 1, so the surface always has at least one pixel; an unknown
    // format becomes X8R8G8B8.
    uint32_t w = _parameters.backBufferWidth ? _parameters.backBufferWidth : 1;
    uint32_t h = _parameters.backBufferHeight ? _parameters.backBufferHeight : 1;
    Format f = _parameters.backBufferFormat == Format::Unknown ? Format::X8R8G8B8 : _parameters.backBufferFormat;
    _backBuffer = Ref<FakeSurface>::Adopt(new FakeSurface(_log, w, h, f));
    _backBuffer->SetTag("BackBuffer");
    _renderTarget = Ref<Surface>(_backBuffer.Get());
    _viewport = {0, 0, w, h, 0.0f, 1.0f};
}

Result FakeDevice::TestCooperativeLevel() {
    _log.Record("Device::TestCooperativeLevel", "");
    return _log.Next("Device::TestCooperativeLevel");
}

Result FakeDevice::Reset(PresentParameters& parameters) {
    _log.Record("Device::Reset", CallArgs::Of(parameters.backBufferWidth, parameters.backBufferHeight, parameters.backBufferFormat,
                                              Hex{parameters.presentationInterval}));
    // A scripted failure returns before anything changes: the old parameters, back buffer, target
    // and viewport stay in use.
    Result r = _log.Next("Device::Reset");
    if (Failed(r)) {
        return r;
    }
    // MakeBackBuffer reads _parameters, so they have to be stored first. Render states and bound
    // textures are not touched here.
    _parameters = parameters;
    MakeBackBuffer();
    return Results::Ok;
}

Result FakeDevice::Present() {
    _log.Record("Device::Present", "");
    return _log.Next("Device::Present");
}

Result FakeDevice::GetDeviceCaps(Caps& caps) {
    _log.Record("Device::GetDeviceCaps", "");
    // The caps are filled in even when the scripted result is a failure. The numbers match the
    // checks elsewhere in this class: texture sides up to 8192, streams 0 and 1, texture stages 0
    // to 7. Change them together.
    caps = Caps();
    caps.maxTextureWidth = caps.maxTextureHeight = 8192;
    caps.maxStreams = 2;
    caps.maxSimultaneousTextures = 8;
    return _log.Next("Device::GetDeviceCaps");
}

Result FakeDevice::GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) {
    _log.Record("Device::GetBackBuffer", CallArgs::Of(swapChain, index, type));
    if (!surface || swapChain != 0 || index != 0) {
        return Results::InvalidCall;
    }
    // The caller receives a reference of its own and has to release it; without this its Release
    // would take away the one held by _backBuffer.
    _backBuffer->AddRef();
    *surface = _backBuffer.Get();
    return Results::Ok;
}

Result FakeDevice::BeginScene() {
    _log.Record("Device::BeginScene", "");
    return _log.Next("Device::BeginScene");
}

Result FakeDevice::EndScene() {
    _log.Record("Device::EndScene", "");
    return _log.Next("Device::EndScene");
}

// Only the colour part has an effect; z and stencil are just recorded. Without the Target flag, or
// with a target that is not a FakeSurface, the call succeeds and changes no pixels.
Result FakeDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    _log.Record("Device::Clear", CallArgs::Of(count, rects, Hex{flags}, Hex{color}, z, stencil));
    if (!(flags & ClearFlags::Target) || !_renderTarget) {
        return Results::Ok;
    }
    auto* target = dynamic_cast<FakeSurface*>(_renderTarget.Get());
    if (!target) {
        return Results::Ok;
    }
    Rect viewport{static_cast<int32_t>(_viewport.x), static_cast<int32_t>(_viewport.y),
                  static_cast<int32_t>(_viewport.x + _viewport.width), static_cast<int32_t>(_viewport.y + _viewport.height)};
    // No rectangles means the whole viewport. Given ones are cut to it: with a 640x480 viewport at
    // the origin, {600, 400, 700, 500} fills only x 600 to 639 and y 400 to 479.
    if (count == 0 || !rects) {
        Fill(target->GetLevel(), viewport, color);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            Fill(target->GetLevel(), Intersect(rects[i], viewport), color);
        }
    }
    return Results::Ok;
}

Result FakeDevice::SetViewport(const Viewport& viewport) {
    _log.Record("Device::SetViewport", CallArgs::Of(viewport.x, viewport.y, viewport.width, viewport.height, viewport.minZ, viewport.maxZ));
    // Stored unchecked; a viewport larger than the target does no harm in Clear, because Fill
    // clips to the surface.
    _viewport = viewport;
    return Results::Ok;
}

// Reads back the stored viewport and leaves no record in the log.
Result FakeDevice::GetViewport(Viewport& viewport) {
    viewport = _viewport;
    return Results::Ok;
}

Result FakeDevice::SetRenderState(uint32_t state, uint32_t value) {
    _log.Record("Device::SetRenderState", CallArgs::Of(state, value));
    // Keeps the index inside the array of 256: state 255 is stored, 256 is refused. States never
    // set read back as 0.
    if (state >= _renderStates.size()) {
        return Results::InvalidCall;
    }
    _renderStates[state] = value;
    return Results::Ok;
}

Result FakeDevice::GetRenderState(uint32_t state, uint32_t& value) {
    if (state >= _renderStates.size()) {
        return Results::InvalidCall;
    }
    value = _renderStates[state];
    return Results::Ok;
}

Result FakeDevice::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
    _log.Record("Device::SetSamplerState", CallArgs::Of(sampler, state, value));
    // Only the sampler index is checked; state and value can be seen in the log but are not kept.
    return sampler < 8 ? Results::Ok : Results::InvalidCall;
}

Result FakeDevice::SetRenderTarget(uint32_t index, Surface* surface) {
    _log.Record("Device::SetRenderTarget", CallArgs::Of(index, surface));
    if (index == 0) {
        if (!surface) {
            return Results::InvalidCall;  // slot 0 always has a target
        }
        // Binding a target resets the viewport to its full size, even if it is the same surface
        // again, so callers wanting a smaller viewport must set it afterwards.
        _renderTarget = Ref<Surface>(surface);
        SurfaceDesc desc;
        surface->GetDesc(desc);
        _viewport = {0, 0, desc.width, desc.height, 0.0f, 1.0f};
        return Results::Ok;
    }
    // Slots 1 to 3 can only be cleared with null; a surface there, or any higher slot, is refused.
    return index < 4 && !surface ? Results::Ok : Results::InvalidCall;
}

Result FakeDevice::SetDepthStencilSurface(Surface* surface) {
    _log.Record("Device::SetDepthStencilSurface", CallArgs::Of(surface));
    return Results::Ok;
}

// Copies by picking the nearest source pixel and scales if the sizes differ. The filter is
// recorded but has no influence on the result, and the four bytes of a pixel are copied without
// format conversion.
Result FakeDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect, TextureFilter filter) {
    _log.Record("Device::StretchRect", CallArgs::Of(source, sourceRect, dest, destRect, filter));
    auto* src = dynamic_cast<FakeSurface*>(source);
    auto* dst = dynamic_cast<FakeSurface*>(dest);
    // The casts turn null and foreign surfaces into null, so both are refused here, as is copying
    // a surface onto itself. This happens before the log is asked for a scripted result.
    if (!src || !dst || src == dst) {
        return Results::InvalidCall;
    }
    Result scripted = _log.Next("Device::StretchRect");
    if (Failed(scripted)) {
        return scripted;
    }
    TextureLevel& s = src->GetLevel();
    TextureLevel& d = dst->GetLevel();
    Rect sr = sourceRect ? *sourceRect : WholeOf(s);
    Rect dr = destRect ? *destRect : WholeOf(d);
    // Rectangles are not clipped as in Clear; one that reaches outside its surface fails the whole
    // call before a pixel is written.
    if (!s.Contains(sr) || !d.Contains(dr)) {
        return Results::InvalidCall;
    }
    for (int32_t y = 0; y < dr.Height(); ++y) {
        // Maps a destination row to a source row, rounding down: 4 rows into 2 reads rows 0 and 2,
        // 2 rows into 4 reads 0, 0, 1, 1. The product is formed in 64 bits so it can't overflow,
        // and an empty destination never reaches the division.
        int32_t sy = sr.top + static_cast<int32_t>(static_cast<int64_t>(y) * sr.Height() / dr.Height());
        for (int32_t x = 0; x < dr.Width(); ++x) {
            int32_t sx = sr.left + static_cast<int32_t>(static_cast<int64_t>(x) * sr.Width() / dr.Width());
            std::memcpy(d.GetBits() + static_cast<size_t>(dr.top + y) * d.GetPitch() + static_cast<size_t>(dr.left + x) * 4,
                        s.GetBits() + static_cast<size_t>(sy) * s.GetPitch() + static_cast<size_t>(sx) * 4, 4);
        }
    }
    return Results::Ok;
}

Result FakeDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                 Texture** texture) {
    _log.Record("Device::CreateTexture", CallArgs::Of(width, height, levels, Hex{usage}, format, pool));
    // Refused arguments leave *texture as it was; only a scripted failure sets it to null.
    // CreateVertexBuffer, CreateVertexDeclaration, CreateQuery and CreateEffect follow the same
    // order.
    if (!texture || width == 0 || height == 0 || width > 8192 || height > 8192 || BytesPerPixel(format) != 4) {
        return Results::InvalidCall;
    }
    *texture = nullptr;
    Result r = _log.Next("Device::CreateTexture");
    if (Failed(r)) {
        return r;
    }
    uint32_t full = FullMipChainLength(width, height);
    // Asking for 0 levels, or more than the full chain has, gives the full chain: if that is 9,
    // then 0 and 20 both give 9, while 3 stays 3.
    auto* t = new FakeTexture(_log, width, height, levels == 0 || levels > full ? full : levels, usage, format, pool);
    t->SetTag(_log.NewTag("Texture"));
    *texture = t;
    return Results::Ok;
}

Result FakeDevice::CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) {
    _log.Record("Device::CreateVertexBuffer", CallArgs::Of(lengthBytes, Hex{usage}, fvf, pool));
    if (!buffer || lengthBytes == 0) {
        return Results::InvalidCall;
    }
    *buffer = nullptr;
    Result r = _log.Next("Device::CreateVertexBuffer");
    if (Failed(r)) {
        return r;
    }
    auto* b = new FakeVertexBuffer(_log, lengthBytes, usage, fvf, pool);
    b->SetTag(_log.NewTag("VertexBuffer"));
    *buffer = b;
    return Results::Ok;
}

Result FakeDevice::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) {
    std::vector<VertexElement> list;
    // The elements are read before the call is recorded, because the record lists them one by one.
    // A failed read is still recorded with whatever was put in the list, and refused afterwards.
    Result r = VertexDeclaration::ReadElements(elements, list);
    std::string args;
    for (const VertexElement& e : list) {
        args += (args.empty() ? "" : ", ") + std::string("{") + CallArgs::Of(e.stream, e.offset, e.type, e.usage, e.usageIndex) + "}";
    }
    _log.Record("Device::CreateVertexDeclaration", args);
    if (!declaration || Failed(r)) {
        return Results::InvalidCall;
    }
    *declaration = nullptr;
    r = _log.Next("Device::CreateVertexDeclaration");
    if (Failed(r)) {
        return r;
    }
    auto* d = new FakeVertexDeclaration(list);
    d->SetTag(_log.NewTag("VertexDeclaration"));
    *declaration = d;
    return Results::Ok;
}

Result FakeDevice::CreateQuery(QueryType type, Query** query) {
    _log.Record("Device::CreateQuery", CallArgs::Of(type));
    if (!query) {
        return Results::InvalidCall;
    }
    *query = nullptr;
    Result r = _log.Next("Device::CreateQuery");
    if (Failed(r)) {
        return r;
    }
    auto* q = new FakeQuery(_log, type);
    q->SetTag(_log.NewTag("Query"));
    *query = q;
    return Results::Ok;
}

Result FakeDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offsetBytes, uint32_t strideBytes) {
    _log.Record("Device::SetStreamSource", CallArgs::Of(stream, buffer, offsetBytes, strideBytes));
    // Accepts streams 0 and 1, as the caps announce. The buffer is not kept, so binding it here
    // does not extend its life.
    return stream < 2 ? Results::Ok : Results::InvalidCall;
}

Result FakeDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    _log.Record("Device::SetVertexDeclaration", CallArgs::Of(declaration));
    return Results::Ok;
}

Result FakeDevice::SetIndices(IndexBuffer* indices) {
    _log.Record("Device::SetIndices", indices ? "object" : "null");
    // Only unbinding is accepted: there is no index buffer support, which is why
    // DrawIndexedPrimitive always fails.
    return indices ? Results::InvalidCall : Results::Ok;
}

Result FakeDevice::SetTexture(uint32_t stage, BaseTexture* texture) {
    _log.Record("Device::SetTexture", CallArgs::Of(stage, texture));
    if (stage >= _textures.size()) {
        return Results::InvalidCall;
    }
    // The Ref keeps the texture alive while it is bound; null empties the stage. GetBoundTexture
    // reads this array.
    _textures[stage] = Ref<BaseTexture>(texture);
    return Results::Ok;
}

Result FakeDevice::SetVertexShader(const void* shader) {
    _log.Record("Device::SetVertexShader", shader ? "object" : "null");
    // Shader objects are refused and null is accepted; SetPixelShader does the same.
    return shader ? Results::InvalidCall : Results::Ok;
}

Result FakeDevice::SetPixelShader(const void* shader) {
    _log.Record("Device::SetPixelShader", shader ? "object" : "null");
    return shader ? Results::InvalidCall : Results::Ok;
}

Result FakeDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    _log.Record("Device::DrawPrimitive", CallArgs::Of(type, startVertex, primitiveCount));
    // Does not check whether a stream, declaration or texture was set; the result comes from the
    // log alone.
    return _log.Next("Device::DrawPrimitive");
}

Result FakeDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                        uint32_t primitiveCount) {
    _log.Record("Device::DrawIndexedPrimitive", CallArgs::Of(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount));
    return Results::InvalidCall;
}

Result FakeDevice::CreateEffect(std::shared_ptr<const EffectDescription> description, EffectPool* pool, Effect** effect) {
    // The record names only the pool, which is not used further. The description does not appear
    // in it.
    _log.Record("Device::CreateEffect", CallArgs::Of(pool));
    if (!effect || !description) {
        return Results::InvalidCall;
    }
    *effect = nullptr;
    Result r = _log.Next("Device::CreateEffect");
    if (Failed(r)) {
        return r;
    }
    auto* e = new FakeEffect(_log, std::move(description));
    e->SetTag(_log.NewTag("Effect"));
    *effect = e;
    return Results::Ok;
}

Result FakeDevice::CreateFont(const FontDesc& desc, Font** font) {
    _log.Record("Device::CreateFont", CallArgs::Of(desc.height, desc.width, desc.weight, desc.mipLevels, desc.italic, desc.charSet,
                                                   desc.outputPrecision, desc.quality, desc.pitchAndFamily, desc.faceName));
    // The log is not asked for a scripted result here or in CreateSprite, so a null out pointer is
    // the only way to get a failure.
    if (!font) {
        return Results::InvalidCall;
    }
    auto* f = new FakeFont(_log);
    f->SetTag(_log.NewTag("Font"));
    *font = f;
    return Results::Ok;
}

Result FakeDevice::CreateSprite(Sprite** sprite) {
    _log.Record("Device::CreateSprite", "");
    if (!sprite) {
        return Results::InvalidCall;
    }
    auto* s = new FakeSprite(_log);
    s->SetTag(_log.NewTag("Sprite"));
    *sprite = s;
    return Results::Ok;
}

} // namespace Platform::Gfx
