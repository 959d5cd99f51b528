/*
 * Checks the render device against the call log of a fake Direct3D 9 backend, along with the
 * tables that turn engine codes into Direct3D values. The fixture tests drive frames from
 * BeginFrame through passes and draws to EndFrame and Present, then compare logged calls as text,
 * arguments included. Failures are scripted into the log by call name, before the call is made.
 * Fatal paths run in a child process through EXPECT_EXIT and must leave with code 3 and a matching
 * message.
 */
#include "render/RenderDevice.h"

#include "FakeDeviceTest.h"

#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeSurface.h"
#include "render/D3D9Types.h"
#include "render/D3D9Util.h"
#include "render/MemoryVertexBufferLoader.h"
#include "render/PrimitiveTopology.h"
#include "render/VertexBuffer.h"
#include "render/VertexLayout.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace {

namespace Gfx = Platform::Gfx;
using Direct3D9::D3D9Types;
using Direct3D9::D3D9Util;
using CoreGraphics::PrimitiveTopology;

// A windowed display and an open render device on the fake.
class RenderDeviceTest : public RenderTest::FakeDeviceTest {};

TEST_F(RenderDeviceTest, ClearTruncatesEachChannel) {
    Ptr<CoreGraphics::RenderTarget> target = _renderDevice->GetDefaultRenderTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetWidth(), 1024u);
    ASSERT_TRUE(_renderDevice->BeginFrame());
    target->SetClearFlags(Base::RenderTargetBase::ClearColor | Base::RenderTargetBase::ClearDepth);
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F, 0.25 gives
    // 63.75 and so 0x3F. Rounding would give 0x80 and 0x40 and fail the colour expected below.
    target->SetClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    _renderDevice->BeginPass(target, nullptr);
    // Depth has no effect on the back buffer, which runs without a depth buffer.
    EXPECT_EQ(Log().Calls("Device::Clear"), std::vector<std::string>{"Device::Clear(0, null, 0x1, 0xFFFF7F3F, 1, 0)"});
    // Looks at the last such call alone, since what counts is the binding in force once the pass
    // has begun.
    EXPECT_EQ(Log().Calls("Device::SetDepthStencilSurface").back(), "Device::SetDepthStencilSurface(null)");
    _renderDevice->EndPass();
    _renderDevice->EndFrame();
    // The fake carries out the clear in memory, so its first pixel can be read back. The 32-bit
    // colour 0xFFFF7F3F lies there low byte first, as 63, 127, 255, 255.
    const uint8_t* pixel = _backend->GetDevice()->GetBackBufferSurface().GetLevel().GetBits();
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{63, 127, 255, 255}));  // B, G, R, A

    // Emptied so that the clear of the first pass is not counted against the second, which must
    // begin without any.
    Log().Clear();
    target->SetClearFlags(0);
    _renderDevice->BeginPass(target, nullptr);
    _renderDevice->EndPass();
    EXPECT_EQ(Log().Count("Device::Clear"), 0u);
}

TEST_F(RenderDeviceTest, StreamsAndLayoutsAreSetOnlyWhenTheyChange) {
    using CoreGraphics::VertexComponent;
    Ptr<CoreGraphics::VertexLayout> layout = CoreGraphics::VertexLayout::Create();
    // The components take 12, 16 and 8 bytes, which makes the stride of 36 seen in the logged
    // calls.
    layout->Setup({VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3),
                   VertexComponent(VertexComponent::Color, 0, VertexComponent::Float4),
                   VertexComponent(VertexComponent::TexCoord, 0, VertexComponent::Float2)});
    // This buffer is never loaded and has no Direct3D buffer behind it, so the log shows null as
    // the stream. The layout alone is enough for the device to work out the byte offset: 4
    // vertices of 36 bytes are 144.
    Ptr<CoreGraphics::VertexBuffer> buffer = CoreGraphics::VertexBuffer::Create();
    buffer->SetVertexLayout(layout);
    ASSERT_TRUE(_renderDevice->BeginFrame());
    _renderDevice->SetStreamSource(0, buffer, 4);
    _renderDevice->SetStreamSource(0, buffer, 4);
    _renderDevice->SetVertexLayout(layout);
    _renderDevice->SetVertexLayout(layout);
    EXPECT_EQ(Log().Calls("Device::SetStreamSource"), std::vector<std::string>{"Device::SetStreamSource(0, null, 144, 36)"});
    EXPECT_EQ(Log().Count("Device::SetVertexDeclaration"), 1u);
    // A new vertex offset counts as a change even with the same buffer, so the stream has to be
    // set again.
    _renderDevice->SetStreamSource(0, buffer, 5);
    EXPECT_EQ(Log().Count("Device::SetStreamSource"), 2u);

    CoreGraphics::PrimitiveGroup group;
    group.SetPrimitiveTopology(PrimitiveTopology::TriangleList);
    group.SetBaseVertex(3);
    // A triangle list uses three vertices for each primitive, so 7 vertices draw 2 triangles and
    // the odd one is dropped. The base vertex 3 becomes the start vertex of the logged call.
    group.SetNumVertices(7);
    _renderDevice->SetPrimitiveGroup(group);
    _renderDevice->Draw();
    EXPECT_EQ(Log().Calls("Device::DrawPrimitive"), std::vector<std::string>{"Device::DrawPrimitive(4, 3, 2)"});
    _renderDevice->EndFrame();
}

// A frame as the UI renderer draws it: one vertex buffer mapped with discard,
// then several batches in one pass, each binding the same stream and layout.
TEST_F(RenderDeviceTest, AFrameOfBatchesSetsStreamAndDeclarationOnce) {
    using CoreGraphics::VertexComponent;
    Ptr<CoreGraphics::MemoryVertexBufferLoader> loader = CoreGraphics::MemoryVertexBufferLoader::Create();
    // Room for 64 vertices of 36 bytes, with no initial data; the four batches below use the first
    // 48.
    loader->Setup({VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3),
                   VertexComponent(VertexComponent::Color, 0, VertexComponent::Float4),
                   VertexComponent(VertexComponent::TexCoord, 0, VertexComponent::Float2)},
                  64, nullptr, 64 * 36, 1, 1);
    Ptr<CoreGraphics::VertexBuffer> buffer = CoreGraphics::VertexBuffer::Create();
    buffer->SetLoader(loader.Cast<Resources::ResourceLoader>());
    // With asynchronous loading off, Load has finished when it returns, and the buffer can be
    // checked at once.
    buffer->SetAsyncEnabled(false);
    buffer->Load();
    // The loader is needed just for the load; the Direct3D buffer must survive without it.
    buffer->SetLoader(nullptr);
    ASSERT_NE(buffer->GetD3D9VertexBuffer(), nullptr);
    const Ptr<CoreGraphics::RenderTarget> target = _renderDevice->GetDefaultRenderTarget();

    // Two frames: the device forgets its bindings at the end of each.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Cleared for each frame, so the counts below hold for one frame. A binding wrongly
        // remembered from the first frame would show up as a missing call in the second.
        Log().Clear();
        ASSERT_TRUE(_renderDevice->BeginFrame());
        // The one map of the frame, done before the pass begins; it accounts for the single Lock
        // expected below.
        buffer->Map(CoreGraphics::VertexBuffer::MapWriteDiscard);
        buffer->Unmap();
        _renderDevice->BeginPass(target, nullptr);
        for (uint32_t batch = 0; batch < 4; ++batch) {
            _renderDevice->SetStreamSource(0, buffer, 0);
            _renderDevice->SetVertexLayout(buffer->GetVertexLayout());
            CoreGraphics::PrimitiveGroup group;
            group.SetPrimitiveTopology(PrimitiveTopology::TriangleList);
            // Batches move through the buffer by base vertex and leave the stream offset at 0,
            // which is what lets them share one binding. Batch 3 starts at vertex 36, and its 12
            // vertices make 4 triangles.
            group.SetBaseVertex(batch * 12);
            group.SetNumVertices(12);
            _renderDevice->SetPrimitiveGroup(group);
            _renderDevice->Draw();
        }
        _renderDevice->EndPass();
        _renderDevice->EndFrame();

        std::vector<std::string> bound;
        for (const std::string& call : Log().Calls("Device::SetStreamSource")) {
            // Calls that bind a null buffer merely release the stream, so they are left out and
            // exactly one real binding must remain.
            if (call.find("null") == std::string::npos) {
                bound.push_back(call);
            }
        }
        ASSERT_EQ(bound.size(), 1u);
        // The buffer argument is not predictable, so just the tail is compared: offset 0 and
        // stride 36.
        EXPECT_NE(bound[0].find(", 0, 36)"), std::string::npos) << bound[0];
        EXPECT_EQ(Log().Count("Device::SetVertexDeclaration"), 1u);
        EXPECT_EQ(Log().Count("VertexBuffer::Lock"), 1u);
        EXPECT_EQ(Log().Calls("Device::DrawPrimitive"),
                  (std::vector<std::string>{"Device::DrawPrimitive(4, 0, 4)", "Device::DrawPrimitive(4, 12, 4)",
                                            "Device::DrawPrimitive(4, 24, 4)", "Device::DrawPrimitive(4, 36, 4)"}));
    }
    // Done while the device is still open, as TearDown closes it right after the test body.
    buffer->Unload();
}

TEST_F(RenderDeviceTest, PresentWaitsForTheGpu) {
    ASSERT_TRUE(_renderDevice->BeginFrame());
    _renderDevice->EndFrame();
    // Two polls answer that the GPU is not finished, so Present has to ask a third time before it
    // goes on. One query is issued and polled throughout.
    Log().Script("Query::GetData", {Gfx::Results::False, Gfx::Results::False});
    _renderDevice->Present();
    EXPECT_EQ(Log().Count("Device::Present"), 1u);
    EXPECT_EQ(Log().Count("Query::Issue"), 1u);
    EXPECT_EQ(Log().Count("Query::GetData"), 3u);
    Log().Clear();
    // On a lost device Present must give up early: it neither presents nor issues a query that it
    // would then wait for.
    Log().Script("Device::TestCooperativeLevel", {Gfx::Results::DeviceLost});
    _renderDevice->Present();
    EXPECT_EQ(Log().Count("Device::Present"), 0u);
    EXPECT_EQ(Log().Count("Query::Issue"), 0u);
}

// Each listed pair must convert in both directions. Outside the table the conversion is not
// reversible: a format without a code becomes 53, while 53 turns back into Unknown.
TEST(GraphicsConversionsTest, PixelFormatsBothWays) {
    struct Case {
        uint32_t code;
        Gfx::Format format;
    };
    const Case cases[] = {
        {0, Gfx::Format::X8R8G8B8}, {1, Gfx::Format::A8R8G8B8}, {2, Gfx::Format::R5G6B5}, {5, Gfx::Format::Dxt1},
        {7, Gfx::Format::Dxt5},     {13, Gfx::Format::A32B32G32R32F}, {14, Gfx::Format::A8}, {16, Gfx::Format::A2R10G10B10},
        {19, Gfx::Format::D24S8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(D3D9Types::AsD3D9PixelFormat(c.code), c.format);
        EXPECT_EQ(D3D9Types::AsPixelFormat(c.format), c.code);
    }
    // Code 15 lies between the valid codes 14 and 16, so a plain range check would not catch it.
    EXPECT_EQ(D3D9Types::AsD3D9PixelFormat(15), Gfx::Format::Unknown);
    EXPECT_EQ(D3D9Types::AsD3D9PixelFormat(53), Gfx::Format::Unknown);
    EXPECT_EQ(D3D9Types::AsPixelFormat(Gfx::Format::R8G8B8), 53u);
    EXPECT_EQ(D3D9Types::AsPixelFormat(Gfx::Format::Unknown), 53u);
}

TEST(GraphicsConversionsTest, TablesAndTheirFatalEdges) {
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationType(0), Gfx::DeclType::Float1);
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationType(4), Gfx::DeclType::UByte4);
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationType(10), Gfx::DeclType::Color);
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationUsage(1), Gfx::DeclUsage::Normal);
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationUsage(5), Gfx::DeclUsage::Color);
    EXPECT_EQ(D3D9Types::AsDirect3DVertexDeclarationUsage(7), Gfx::DeclUsage::BlendIndices);
    EXPECT_EQ(D3D9Types::AsDirect3DPrimitiveType(5), Gfx::PrimitiveType::TriangleStrip);
    // The result is a sample count, not the code itself: code 1 means 2 samples and code 3 means
    // 4.
    EXPECT_EQ(D3D9Types::AsD3D9MultiSampleType(0), 0u);
    EXPECT_EQ(D3D9Types::AsD3D9MultiSampleType(1), 2u);
    EXPECT_EQ(D3D9Types::AsD3D9MultiSampleType(3), 4u);
    EXPECT_EQ(D3D9Util::AsD3D9Pool(0), Gfx::Pool::Managed);
    EXPECT_EQ(D3D9Util::AsD3D9Pool(1), Gfx::Pool::Default);
    EXPECT_EQ(D3D9Util::AsD3D9Pool(2), Gfx::Pool::SystemMemory);
    // 0x8 is D3DUSAGE_WRITEONLY and 0x200 is D3DUSAGE_DYNAMIC, so code 1 carries both and code 2
    // is dynamic alone.
    EXPECT_EQ(D3D9Util::AsD3D9Usage(0), 0x8u);
    EXPECT_EQ(D3D9Util::AsD3D9Usage(1), 0x208u);
    EXPECT_EQ(D3D9Util::AsD3D9Usage(2), 0x200u);
    struct Count {
        uint32_t topology;
        int32_t vertices, primitives;
    };
    // The vertex counts leave a remainder where the topology allows one, to show that incomplete
    // primitives are dropped: 7 vertices in threes give 2, and 9 in fours give 2. Strips share
    // vertices instead, so 5 give 4 lines or 3 triangles.
    const Count counts[] = {{1, 5, 5}, {2, 5, 2}, {3, 5, 4}, {4, 7, 2}, {5, 5, 3}, {6, 7, 2}, {7, 9, 2}};
    for (const Count& c : counts) {
        SCOPED_TRACE(c.topology);
        EXPECT_EQ(PrimitiveTopology::NumberOfPrimitives(c.topology, c.vertices), c.primitives);
    }
    EXPECT_EQ(PrimitiveTopology::ToString(7), Util::String("QuadList"));

    EXPECT_EXIT(D3D9Types::AsDirect3DVertexDeclarationType(11), ::testing::ExitedWithCode(3), "invalid input parameter");
    EXPECT_EXIT(D3D9Types::AsDirect3DVertexDeclarationUsage(8), ::testing::ExitedWithCode(3), "invalid input parameter");
    // Code 6 is a known topology with a name and a primitive count, but no Direct3D primitive type
    // corresponds to it, so the conversion is fatal while the count above is not.
    EXPECT_EXIT(D3D9Types::AsDirect3DPrimitiveType(6), ::testing::ExitedWithCode(3), "unsupported topology 'RectList'");
    EXPECT_EXIT(D3D9Types::AsD3D9MultiSampleType(4), ::testing::ExitedWithCode(3), "unsupported AntiAliasQuality");
    EXPECT_EXIT(D3D9Util::AsD3D9Pool(3), ::testing::ExitedWithCode(3), "invalid usage parameter");
    EXPECT_EXIT(D3D9Util::AsD3D9Usage(3), ::testing::ExitedWithCode(3), "invalid usage parameter");
    EXPECT_EXIT(PrimitiveTopology::ToString(0), ::testing::ExitedWithCode(3), "invalid topology code");
    EXPECT_EXIT(PrimitiveTopology::NumberOfPrimitives(8, 3), ::testing::ExitedWithCode(3), "invalid topology");
}

// Uses its own backend instead of the fixture, whose SetUp would have created the device before
// the failure could be scripted.
TEST(RenderDeviceFatalTest, MissingDirect3DEndsTheProcess) {
    Gfx::FakeBackend backend;
    Gfx::ScopedBackend scope(backend);
    backend.GetLog().Script("Backend::CreateDirect3D", {Gfx::Results::Fail});
    EXPECT_EXIT(CoreGraphics::RenderDevice::Create(), ::testing::ExitedWithCode(3), "no Direct3D 9 object");
}

// Follows the fixture's order, display before render device, all inside the child process, so the
// parent keeps no half-open objects. The message must name the Direct3D error, not just its
// number.
TEST(RenderDeviceFatalTest, FailedDeviceEndsTheProcess) {
    Gfx::FakeBackend backend;
    Gfx::ScopedBackend scope(backend);
    backend.GetLog().Script("Direct3D::CreateDevice", {Gfx::Results::NotAvailable});
    EXPECT_EXIT(
        {
            Ptr<CoreGraphics::RenderDevice> render = CoreGraphics::RenderDevice::Create();
            Ptr<CoreGraphics::DisplayDevice> display = CoreGraphics::DisplayDevice::Create();
            display->Open();
            render->Open();
        },
        ::testing::ExitedWithCode(3), "Failed to create Direct3D device object: D3DERR_NOTAVAILABLE");
}

} // namespace
