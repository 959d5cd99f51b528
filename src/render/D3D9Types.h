#pragma once

#include "platform/gfx/Types.h"

#include <cstdint>

namespace Direct3D9 {

// The engine's codes (pixel formats, vertex components, topologies,
// antialias quality) in Direct3D's values, and back.
class D3D9Types {
public:
    // Codes outside the table, and "no format", give Unknown; never fails.
    static Platform::Gfx::Format AsD3D9PixelFormat(uint32_t pixelFormat);
    // Formats outside the table give the invalid code 53; never fails.
    static uint32_t AsPixelFormat(Platform::Gfx::Format format);
    // The rest end the process on a value outside their tables.
    static uint8_t AsDirect3DVertexDeclarationType(uint32_t componentFormat);
    static uint8_t AsDirect3DVertexDeclarationUsage(uint32_t semantic);
    static Platform::Gfx::PrimitiveType AsDirect3DPrimitiveType(uint32_t topology);
    // The number of samples: 0 for none.
    static uint32_t AsD3D9MultiSampleType(uint32_t antiAliasQuality);
};

} // namespace Direct3D9
