/*
 * Carries the parameters of one draw as plain values. The setters store what they are given
 * without checking it or adjusting the other fields, so the caller keeps the ranges, topology and
 * box consistent.
 */
#pragma once

#include "foundation/math/bbox.h"

#include <cstdint>

namespace CoreGraphics {

// What one draw call draws: a range of vertices (or indices) and the topology.
class PrimitiveGroup {
public:
    PrimitiveGroup() = default;

    void SetBaseVertex(uint32_t baseVertex) { _baseVertex = baseVertex; }
    uint32_t GetBaseVertex() const { return _baseVertex; }
    void SetNumVertices(uint32_t numVertices) { _numVertices = numVertices; }
    uint32_t GetNumVertices() const { return _numVertices; }
    void SetBaseIndex(uint32_t baseIndex) { _baseIndex = baseIndex; }
    uint32_t GetBaseIndex() const { return _baseIndex; }
    void SetNumIndices(uint32_t numIndices) { _numIndices = numIndices; }
    uint32_t GetNumIndices() const { return _numIndices; }
    // A primitive topology code.
    void SetPrimitiveTopology(uint32_t topology) { _topology = topology; }
    uint32_t GetPrimitiveTopology() const { return _topology; }
    // The box is copied and is not derived from the vertex range, so it must be set again when the
    // vertices change.
    void SetBoundingBox(const Math::bbox& box) { _boundingBox = box; }
    const Math::bbox& GetBoundingBox() const { return _boundingBox; }

private:
    uint32_t _baseVertex = 0;
    uint32_t _numVertices = 0;
    uint32_t _baseIndex = 0;
    uint32_t _numIndices = 0;
    // Zero is the invalid topology code, on which PrimitiveTopology's functions are fatal, so a
    // group needs a topology before its primitives are counted.
    uint32_t _topology = 0;
    Math::bbox _boundingBox;
};

} // namespace CoreGraphics
