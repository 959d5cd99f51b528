/*
 * Fills a vertex buffer resource from memory in a single call. OnLoadRequested describes the
 * vertex components in a layout, creates the device buffer, copies the vertex data in if there is
 * any, and then hands buffer and layout to the resource. The render device must be open first,
 * since its Direct3D device makes the buffer.
 */
#include "render/D3D9MemoryVertexBufferLoader.h"

#include "foundation/core/Debug.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Util.h"
#include "render/VertexBuffer.h"
#include "render/VertexLayout.h"

#include <cstring>

namespace Win360 {

CORVANE_IMPLEMENT_CLASS(Win360::D3D9MemoryVertexBufferLoader, "DMVL", Base::MemoryVertexBufferLoaderBase);

namespace Gfx = Platform::Gfx;

D3D9MemoryVertexBufferLoader::D3D9MemoryVertexBufferLoader() = default;

D3D9MemoryVertexBufferLoader::~D3D9MemoryVertexBufferLoader() = default;

bool D3D9MemoryVertexBufferLoader::OnLoadRequested() {
    Gfx::Device* device = Direct3D9::D3D9RenderDevice::Instance()->GetDirect3DDevice();
    Ptr<CoreGraphics::VertexLayout> layout = CoreGraphics::VertexLayout::Create();
    layout->Setup(GetComponents());

    Gfx::VertexBuffer* buffer = nullptr;
    // The zero after the usage is the fixed vertex format: the layout describes the vertices
    // instead. Usage flags and memory pool both derive from GetUsage().
    Gfx::Result result = device->CreateVertexBuffer(static_cast<uint32_t>(GetVertexDataSize()),
                                                    Direct3D9::D3D9Util::AsD3D9Usage(GetUsage()), 0,
                                                    Direct3D9::D3D9Util::AsD3D9Pool(GetUsage()), &buffer);
    if (Gfx::Failed(result)) {
        Core::Error("Error! CreateVertexBuffer: %s", Gfx::ResultName(result));
    }
    if (GetVertexData() != nullptr) {
        void* data = nullptr;
        // Offset 0 and size 0 lock the whole buffer. The pointer stays null if the lock gives no
        // memory, and the copy is then skipped.
        buffer->Lock(0, 0, &data, Gfx::LockFlags::NoSysLock);
        if (data != nullptr && GetVertexDataSize() > 0) {
            std::memcpy(data, GetVertexData(), static_cast<size_t>(GetVertexDataSize()));
        }
        buffer->Unlock();
    }

    Ptr<CoreGraphics::VertexBuffer> vertexBuffer = GetResource().Cast<CoreGraphics::VertexBuffer>();
    vertexBuffer->SetUsage(GetUsage());
    vertexBuffer->SetAccess(GetAccess());
    vertexBuffer->SetVertexLayout(layout);
    vertexBuffer->SetNumVertices(GetNumVertices());
    vertexBuffer->SetD3D9VertexBuffer(buffer);

    // The caller keeps its memory and may free it now.
    ForgetVertexData();
    SetState(Resources::Resource::Loaded);
    return true;
}

} // namespace Win360
