#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/VertexBuffer.h"
#include "render/VertexBufferBase.h"

namespace Win360 {

// A vertex buffer resource that owns one device buffer from its load until
// Unload. Map and Unmap come in pairs on the main thread.
class D3D9VertexBuffer : public Base::VertexBufferBase {
    CORVANE_DECLARE_CLASS(Win360::D3D9VertexBuffer);

public:
    enum MapType : int32_t {
        MapRead = 0,
        MapWrite = 1,
        MapReadWrite = 2,
        MapWriteDiscard = 3,
        MapWriteNoOverwrite = 4,
    };

    D3D9VertexBuffer();

    // The whole vertex data, exactly the buffer's length. Discard (3) gives
    // fresh memory; no-overwrite (4) promises not to touch data in use.
    void* Map(int32_t mapType);
    void Unmap();
    int32_t GetMapCount() const { return _mapCount; }

    // Takes over the caller's reference.
    void SetD3D9VertexBuffer(Platform::Gfx::VertexBuffer* buffer) { _buffer = Platform::Gfx::Ref<Platform::Gfx::VertexBuffer>::Adopt(buffer); }
    Platform::Gfx::VertexBuffer* GetD3D9VertexBuffer() const { return _buffer.Get(); }

    // Releases the device buffer and discards the layout.
    void Unload() override;

protected:
    ~D3D9VertexBuffer() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::VertexBuffer> _buffer;
    int32_t _mapCount = 0;
};

} // namespace Win360
