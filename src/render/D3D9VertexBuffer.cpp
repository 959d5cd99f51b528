/*
 * Locks and unlocks a device vertex buffer and counts the open maps. The buffer must be set before
 * the first Map and stay until the last Unmap, since both assert on it.
 */
#include "render/D3D9VertexBuffer.h"

#include "foundation/core/Debug.h"
#include "render/VertexLayout.h"

namespace Win360 {

CORVANE_IMPLEMENT_CLASS(Win360::D3D9VertexBuffer, "D9VB", Base::VertexBufferBase);

namespace Gfx = Platform::Gfx;

D3D9VertexBuffer::D3D9VertexBuffer() = default;

D3D9VertexBuffer::~D3D9VertexBuffer() = default;

void* D3D9VertexBuffer::Map(int32_t mapType) {
    CORVANE_ASSERT_MSG(_buffer, "a vertex buffer is mapped while it is loaded");
    uint32_t flags = 0;
    if (mapType == MapWriteDiscard) {
        flags = Gfx::LockFlags::Discard;
    } else if (mapType == MapWriteNoOverwrite) {
        // Read, write and read-write maps keep flags at 0, a plain lock.
        flags = Gfx::LockFlags::NoOverwrite;
    }
    void* data = nullptr;
    // Offset 0 with size 0 locks the entire buffer.
    _buffer->Lock(0, 0, &data, flags);
    ++_mapCount;
    return data;
}

void D3D9VertexBuffer::Unmap() {
    CORVANE_ASSERT_MSG(_buffer, "a vertex buffer is unmapped while it is loaded");
    _buffer->Unlock();
    --_mapCount;
}

void D3D9VertexBuffer::Unload() {
    _buffer.Reset();
    if (GetVertexLayout()) {
        // The layout is discarded before the pointer is dropped, so its device declaration goes
        // with the buffer.
        GetVertexLayout()->Discard();
        SetVertexLayout(nullptr);
    }
    VertexBufferBase::Unload();
}

} // namespace Win360
