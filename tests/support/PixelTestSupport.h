#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/Extensions.h"
#include "platform/gfx/Surface.h"
#include "render/MemoryVertexBufferLoader.h"
#include "render/PrimitiveTopology.h"
#include "render/RenderDevice.h"
#include "render/ShaderInstance.h"
#include "render/VertexBuffer.h"

namespace TestSupport {

// A vertex buffer of UI vertices (position, colour, texture coordinate: nine
// floats each), as the UI renderer and the videos write them.
inline Ptr<CoreGraphics::VertexBuffer> LoadUIVertices(const std::vector<float>& vertices) {
    using CoreGraphics::VertexComponent;
    Ptr<CoreGraphics::MemoryVertexBufferLoader> loader = CoreGraphics::MemoryVertexBufferLoader::Create();
    loader->Setup({VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3),
                   VertexComponent(VertexComponent::Color, 0, VertexComponent::Float4),
                   VertexComponent(VertexComponent::TexCoord, 0, VertexComponent::Float2)},
                  static_cast<int32_t>(vertices.size() / 9), vertices.data(),
                  static_cast<int32_t>(vertices.size() * sizeof(float)), 1, 1);
    Ptr<CoreGraphics::VertexBuffer> buffer = CoreGraphics::VertexBuffer::Create();
    buffer->SetLoader(loader.Cast<Resources::ResourceLoader>());
    buffer->Load();
    buffer->SetLoader(nullptr);
    return buffer;
}

// One pass of the shader drawing a range of the buffer as a triangle list.
inline void DrawTriangles(CoreGraphics::RenderDevice& device, const Ptr<CoreGraphics::RenderTarget>& target,
                          const Ptr<CoreGraphics::ShaderInstance>& shader, const Ptr<CoreGraphics::VertexBuffer>& buffer,
                          uint32_t firstVertex, uint32_t vertexCount) {
    device.BeginPass(target, shader);
    device.SetStreamSource(0, buffer, 0);
    device.SetVertexLayout(buffer->GetVertexLayout());
    CoreGraphics::PrimitiveGroup group;
    group.SetPrimitiveTopology(CoreGraphics::PrimitiveTopology::TriangleList);
    group.SetBaseVertex(firstVertex);
    group.SetNumVertices(vertexCount);
    device.SetPrimitiveGroup(group);
    device.Draw();
    device.EndPass();
}

// The render device's back buffer read back: B, G, R, A per pixel.
struct BackBufferPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(uint32_t x, uint32_t y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline void ReadBackBuffer(CoreGraphics::RenderDevice& device, BackBufferPixels& out) {
    namespace Gfx = Platform::Gfx;
    Gfx::Ref<Gfx::Surface> backBuffer;
    ASSERT_EQ(device.GetDirect3DDevice()->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out()), Gfx::Results::Ok);
    ASSERT_EQ(Gfx::Extensions::ReadSurface(backBuffer.Get(), out.width, out.height, out.pixels), Gfx::Results::Ok);
}

} // namespace TestSupport
