/*
 * Converts between engine codes and Direct3D values by table or switch, with no state. The pixel
 * format table serves both directions: indexed by code one way, searched in order the other way.
 * Pixel formats have a fallback for unknown input, while the other conversions stop in
 * Core::Error.
 */
#include "render/D3D9Types.h"

#include "foundation/core/Debug.h"
#include "render/PrimitiveTopology.h"

namespace Direct3D9 {

namespace Gfx = Platform::Gfx;

namespace {

// Indexed by the engine's pixel format code.
constexpr Gfx::Format kD3D9TypesFormats[] = {
    Gfx::Format::X8R8G8B8,      Gfx::Format::A8R8G8B8, Gfx::Format::R5G6B5,  Gfx::Format::A1R5G5B5,  Gfx::Format::A4R4G4B4,
    Gfx::Format::Dxt1,          Gfx::Format::Dxt3,     Gfx::Format::Dxt5,    Gfx::Format::R16F,      Gfx::Format::G16R16F,
    Gfx::Format::A16B16G16R16F, Gfx::Format::R32F,     Gfx::Format::G32R32F, Gfx::Format::A32B32G32R32F,
    Gfx::Format::A8,            Gfx::Format::Unknown,  Gfx::Format::A2R10G10B10, Gfx::Format::G16R16, Gfx::Format::D24X8,
    Gfx::Format::D24S8,
};
constexpr uint32_t kD3D9TypesFormatCount = sizeof(kD3D9TypesFormats) / sizeof(kD3D9TypesFormats[0]);
// The slot that holds Unknown in the table above; the search back has to step over it.
constexpr uint32_t kD3D9TypesNoFormat = 15;
constexpr uint32_t kD3D9TypesInvalidFormat = 53;

} // namespace

// The 20 entries cover codes 0 to 19, so 5 gives Dxt1, while 20 or 53 gives Unknown.
Gfx::Format D3D9Types::AsD3D9PixelFormat(uint32_t pixelFormat) {
    return pixelFormat < kD3D9TypesFormatCount ? kD3D9TypesFormats[pixelFormat] : Gfx::Format::Unknown;
}

uint32_t D3D9Types::AsPixelFormat(Gfx::Format format) {
    for (uint32_t code = 0; code < kD3D9TypesFormatCount; ++code) {
        // Without the skip, Unknown would match slot 15 and come back as "no format"; this way it
        // falls through to 53. Code 15 therefore does not survive a round trip.
        if (code != kD3D9TypesNoFormat && kD3D9TypesFormats[code] == format) {
            return code;
        }
    }
    return kD3D9TypesInvalidFormat;
}

uint8_t D3D9Types::AsDirect3DVertexDeclarationType(uint32_t componentFormat) {
    static constexpr uint8_t kTypes[] = {Gfx::DeclType::Float1, Gfx::DeclType::Float2, Gfx::DeclType::Float3,
                                         Gfx::DeclType::Float4, Gfx::DeclType::UByte4, Gfx::DeclType::Short2,
                                         Gfx::DeclType::Short4, Gfx::DeclType::UByte4N, Gfx::DeclType::Short2N,
                                         Gfx::DeclType::Short4N, Gfx::DeclType::Color};
    // The entries are single bytes, so sizeof is also their count: codes 0 to 10 pass. The lookup
    // below relies on Core::Error not returning.
    if (componentFormat >= sizeof(kTypes)) {
        Core::Error("D3D9Types::AsDirect3DVertexDeclarationType(): invalid input parameter!");
    }
    return kTypes[componentFormat];
}

uint8_t D3D9Types::AsDirect3DVertexDeclarationUsage(uint32_t semantic) {
    static constexpr uint8_t kUsages[] = {Gfx::DeclUsage::Position, Gfx::DeclUsage::Normal,      Gfx::DeclUsage::Tangent,
                                          Gfx::DeclUsage::Binormal, Gfx::DeclUsage::TexCoord,    Gfx::DeclUsage::Color,
                                          Gfx::DeclUsage::BlendWeight, Gfx::DeclUsage::BlendIndices};
    // Again one byte an entry, which lets semantics 0 to 7 through.
    if (semantic >= sizeof(kUsages)) {
        Core::Error("D3D9Types::AsDirect3DVertexDeclarationUsage(): invalid input parameter!");
    }
    return kUsages[semantic];
}

// Only codes 1 to 5 convert. RectList (6) and QuadList (7) are valid engine topologies but end
// here, named in the message; for 0 or a code above 7, ToString raises its own error first.
Gfx::PrimitiveType D3D9Types::AsDirect3DPrimitiveType(uint32_t topology) {
    if (topology >= CoreGraphics::PrimitiveTopology::PointList && topology <= CoreGraphics::PrimitiveTopology::TriangleStrip) {
        // The engine's codes 1 to 5 are Direct3D's numbers.
        return static_cast<Gfx::PrimitiveType>(topology);
    }
    Core::Error("D3D9Types::AsDirect3DPrimitiveType(): unsupported topology '%s'!",
                CoreGraphics::PrimitiveTopology::ToString(topology).AsCharPtr());
}

// Qualities 2 and 3 share four samples, so the mapping cannot be reversed.
uint32_t D3D9Types::AsD3D9MultiSampleType(uint32_t antiAliasQuality) {
    switch (antiAliasQuality) {
    case 0: return 0;
    case 1: return 2;
    case 2:
    case 3: return 4;
    default: Core::Error("D3D9Types::AsD3D9MultiSampleType(): unsupported AntiAliasQuality!");
    }
}

} // namespace Direct3D9
