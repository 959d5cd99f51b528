#pragma once

#include <cstdint>

namespace CoreGraphics {

// One element of a vertex: what it carries, which one of its kind, its data
// type and the stream that holds it. A plain value, copied into layouts.
class VertexComponent {
public:
    enum Semantic : int32_t {
        Position = 0,
        Normal = 1,
        Tangent = 2,
        Binormal = 3,
        TexCoord = 4,
        Color = 5,
        BlendWeights = 6,
        BlendIndices = 7,
        Invalid = 8,
    };

    // Float16 to Float16_4 have sizes but no Direct3D 9 declaration type.
    enum Format : int32_t {
        Float = 0,
        Float2 = 1,
        Float3 = 2,
        Float4 = 3,
        UByte4 = 4,
        Short2 = 5,
        Short4 = 6,
        UByte4N = 7,
        Short2N = 8,
        Short4N = 9,
        ByteColor = 10,
        Float16 = 11,
        Float16_2 = 12,
        Float16_3 = 13,
        Float16_4 = 14,
    };

    VertexComponent() = default;
    VertexComponent(Semantic semantic, int32_t semanticIndex, Format format, int32_t streamIndex = 0)
        : _semantic(semantic), _semanticIndex(semanticIndex), _format(format), _streamIndex(streamIndex) {}

    Semantic GetSemantic() const { return _semantic; }
    int32_t GetSemanticIndex() const { return _semanticIndex; }
    Format GetFormat() const { return _format; }
    int32_t GetStreamIndex() const { return _streamIndex; }
    int32_t GetByteSize() const { return FormatByteSize(_format); }

    // A format outside the table is fatal.
    static int32_t FormatByteSize(Format format);

private:
    Semantic _semantic = Invalid;
    int32_t _semanticIndex = 0;
    Format _format = Float;
    int32_t _streamIndex = 0;
};

} // namespace CoreGraphics
