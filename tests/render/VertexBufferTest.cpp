/*
 * Checks vertex layouts and vertex buffers on a fake device that logs its calls and keeps buffer
 * contents in memory. The layout tests look at how components are packed into declaration elements
 * and which layouts are refused. The buffer tests load through a memory loader, then read the call
 * log and the fake's bytes to see what reached the device. Refusals end the process with code 3,
 * so they run in child processes.
 */
#include "render/VertexBuffer.h"

#include "FakeDeviceTest.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeVertexBuffer.h"
#include "render/MemoryVertexBufferLoader.h"
#include "render/VertexLayout.h"

#include <vector>

namespace {

namespace Gfx = Platform::Gfx;
using CoreGraphics::VertexComponent;

// The UI renderer's vertex: position, colour and texture coordinate.
Util::Array<VertexComponent> VertexBufferTestUiComponents() {
    return {VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3),
            VertexComponent(VertexComponent::Color, 0, VertexComponent::Float4),
            VertexComponent(VertexComponent::TexCoord, 0, VertexComponent::Float2)};
}

class VertexBufferTest : public RenderTest::FakeDeviceTest {
protected:
    // Loads a buffer of the UI vertex through a memory loader, as its owner does.
    Ptr<CoreGraphics::VertexBuffer> Load(const void* data, int32_t sizeBytes, uint32_t usage = 1) {
        // Kept in the fixture, not in a local, so that a test can look at what the loader still
        // holds after the load.
        _loader = CoreGraphics::MemoryVertexBufferLoader::Create();
        // The vertex count is fixed at 4 and the size in bytes is given separately. Neither is
        // derived from the other, which the tests use to tell the two apart.
        _loader->Setup(VertexBufferTestUiComponents(), 4, data, sizeBytes, usage, 1);
        Ptr<CoreGraphics::VertexBuffer> buffer = CoreGraphics::VertexBuffer::Create();
        buffer->SetLoader(_loader.Cast<Resources::ResourceLoader>());
        // With async off, the single Load call below finishes the job. The loader is then
        // detached, as it is needed only for the load.
        buffer->SetAsyncEnabled(false);
        buffer->Load();
        buffer->SetLoader(nullptr);
        return buffer;
    }
    Gfx::FakeVertexBuffer& Fake(const Ptr<CoreGraphics::VertexBuffer>& buffer) {
        // The cast down is right because the buffers in these tests are created by the fake
        // device. The buffer must be loaded, since the pointer is dereferenced and is null after
        // Unload.
        return static_cast<Gfx::FakeVertexBuffer&>(*buffer->GetD3D9VertexBuffer());
    }
    static std::vector<Gfx::VertexElement> Elements(const Ptr<CoreGraphics::VertexLayout>& layout) {
        return layout->GetD3D9VertexDeclaration()->GetElements();
    }

    Ptr<CoreGraphics::MemoryVertexBufferLoader> _loader;
};

TEST_F(VertexBufferTest, ComponentsArePackedPerStream) {
    Ptr<CoreGraphics::VertexLayout> layout = CoreGraphics::VertexLayout::Create();
    layout->Setup(VertexBufferTestUiComponents());
    // Float3, Float4 and Float2 take 12, 16 and 8 bytes, 36 in all, which puts the elements at
    // offsets 0, 12 and 28.
    EXPECT_EQ(layout->GetVertexByteSize(), 36);
    std::vector<Gfx::VertexElement> elements = Elements(layout);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].offset, 0);
    EXPECT_EQ(elements[1].offset, 12);
    EXPECT_EQ(elements[2].offset, 28);
    EXPECT_EQ(elements[1].usage, Gfx::DeclUsage::Color);
    EXPECT_EQ(elements[2].type, Gfx::DeclType::Float2);

    // A second stream starts at its own offset 0; the vertex size counts it.
    Util::Array<VertexComponent> twoStreams = VertexBufferTestUiComponents();
    twoStreams.Append(VertexComponent(VertexComponent::TexCoord, 1, VertexComponent::Float4, 1));
    // Setup on a layout already in use replaces the earlier components. The added Float4 brings 16
    // bytes, so the size goes from 36 to 52 although its own offset is 0 on stream 1.
    layout->Setup(twoStreams);
    elements = Elements(layout);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[3].stream, 1);
    EXPECT_EQ(elements[3].offset, 0);
    EXPECT_EQ(elements[3].usageIndex, 1);
    EXPECT_EQ(layout->GetVertexByteSize(), 52);

    layout->Discard();
    EXPECT_EQ(layout->GetVertexByteSize(), 0);
    EXPECT_EQ(layout->GetD3D9VertexDeclaration(), nullptr);
}

TEST_F(VertexBufferTest, LayoutsThatDoNotFitTheDeclarationAreRefused) {
    Util::Array<VertexComponent> many;
    for (int i = 0; i < 32; ++i) {
        many.Append(VertexComponent(VertexComponent::TexCoord, i, VertexComponent::Float));
    }
    Ptr<CoreGraphics::VertexLayout> layout = CoreGraphics::VertexLayout::Create();
    // The exit happens in a child process, so the layout here is untouched and can be set up again
    // below.
    EXPECT_EXIT(layout->Setup(many), ::testing::ExitedWithCode(3), "32 vertex components do not fit");
    // One component fewer is accepted, so the limit is 31.
    many.EraseIndex(0);
    layout->Setup(many);
    EXPECT_EQ(Elements(layout).size(), 31u);

    // Streams 0 and 1 are accepted in the packing test. The next one up and a negative one are
    // refused, with the component's index and stream in the message.
    Util::Array<VertexComponent> onStream2 = {VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3, 2)};
    EXPECT_EXIT(layout->Setup(onStream2), ::testing::ExitedWithCode(3), "vertex component 0 is on stream 2");
    Util::Array<VertexComponent> negative = {VertexComponent(VertexComponent::Position, 0, VertexComponent::Float3, -1)};
    EXPECT_EXIT(layout->Setup(negative), ::testing::ExitedWithCode(3), "is on stream -1");
    EXPECT_EXIT(VertexComponent::FormatByteSize(static_cast<VertexComponent::Format>(15)), ::testing::ExitedWithCode(3),
                "Can't happen");
}

TEST_F(VertexBufferTest, LoadsFromMemory) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes are far less than four vertices of 36 bytes, which would be 144, so the logged
    // length shows which of the two figures the buffer was made from.
    Ptr<CoreGraphics::VertexBuffer> buffer = Load(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(buffer->GetState(), Resources::Resource::Loaded);
    // The length is the data size, not the vertex count times the vertex size.
    EXPECT_EQ(Log().Calls("Device::CreateVertexBuffer"), std::vector<std::string>{"Device::CreateVertexBuffer(8, 0x208, 0, 0)"});
    // The contents are written under a single lock, and the fake's bytes afterwards equal the
    // source exactly.
    EXPECT_EQ(Log().Calls("VertexBuffer::Lock").size(), 1u);
    EXPECT_NE(Log().Calls("VertexBuffer::Lock")[0].find("0x800"), std::string::npos);
    EXPECT_EQ(Fake(buffer).GetBytes(), data);
    EXPECT_EQ(buffer->GetNumVertices(), 4);
    EXPECT_EQ(buffer->GetUsage(), 1u);
    EXPECT_EQ(buffer->GetAccess(), 1u);
    EXPECT_EQ(buffer->GetVertexLayout()->GetVertexByteSize(), 36);
    // The loader forgets the caller's memory.
    EXPECT_EQ(_loader->GetVertexData(), nullptr);
    EXPECT_EQ(_loader->GetVertexDataSize(), 0);

    // Unload gives up the layout along with the device buffer, so neither may be used afterwards.
    buffer->Unload();
    EXPECT_EQ(buffer->GetState(), Resources::Resource::Initial);
    EXPECT_EQ(buffer->GetD3D9VertexBuffer(), nullptr);
    EXPECT_EQ(buffer->GetVertexLayout(), nullptr);
}

TEST_F(VertexBufferTest, ALoaderWithoutDataWritesNothing) {
    // A null pointer with a size still creates a buffer of that size. No lock is made, so filling
    // it is left to a later Map.
    Ptr<CoreGraphics::VertexBuffer> buffer = Load(nullptr, 589824);
    EXPECT_EQ(buffer->GetState(), Resources::Resource::Loaded);
    EXPECT_EQ(Log().Count("VertexBuffer::Lock"), 0u);
    EXPECT_EQ(Fake(buffer).GetBytes().size(), 589824u);
}

TEST_F(VertexBufferTest, MapTypesChooseTheLockFlags) {
    Ptr<CoreGraphics::VertexBuffer> buffer = Load(nullptr, 64);
    // Only map types 3 and 4 choose a flag of their own. The others tried, including 7, lock with
    // no flags and still return memory.
    const struct {
        int32_t mapType;
        const char* flags;
    } cases[] = {{0, "0x0"}, {1, "0x0"}, {2, "0x0"}, {3, "0x2000"}, {4, "0x1000"}, {7, "0x0"}};
    for (const auto& c : cases) {
        // Cleared for each case, so entry 0 of the log is the lock made by this Map.
        Log().Clear();
        void* data = buffer->Map(c.mapType);
        EXPECT_NE(data, nullptr);
        buffer->Unmap();
        ASSERT_EQ(Log().Calls("VertexBuffer::Lock").size(), 1u);
        const std::string lock = Log().Calls("VertexBuffer::Lock")[0];
        // The flags are the last argument in the logged call, so the text after the last comma is
        // compared, for example "0x2000)" for map type 3.
        EXPECT_EQ(lock.substr(lock.rfind(", ") + 2), std::string(c.flags) + ")") << c.mapType;
    }
    EXPECT_EQ(buffer->GetMapCount(), 0);
    // Maps are counted, so two without an unmap between them give 2. Each is matched by an Unmap
    // before the buffer is unloaded.
    buffer->Map(3);
    buffer->Map(3);
    EXPECT_EQ(buffer->GetMapCount(), 2);
    buffer->Unmap();
    buffer->Unmap();
    buffer->Unload();
}

TEST_F(VertexBufferTest, RefusedBuffersEndTheProcessNamingTheResult) {
    const struct {
        Gfx::Result result;
        const char* message;
    } cases[] = {
        {Gfx::Results::OutOfVideoMemory, "Error! CreateVertexBuffer: D3DERR_OUTOFVIDEOMEMORY"},
        {Gfx::Results::OutOfMemory, "Error! CreateVertexBuffer: E_OUTOFMEMORY"},
        {Gfx::Results::InvalidCall, "Error! CreateVertexBuffer: D3DERR_INVALIDCALL"},
        {Gfx::Results::NotAvailable, "Error! CreateVertexBuffer: D3DERR_NOTAVAILABLE"},
    };
    for (const auto& c : cases) {
        // The scripted result is set inside the child process, so it makes only that child's
        // creation fail and is not left over for the next case. The message must carry the
        // result's symbolic name.
        EXPECT_EXIT(
            {
                Log().Script("Device::CreateVertexBuffer", {c.result});
                Load(nullptr, 64);
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
