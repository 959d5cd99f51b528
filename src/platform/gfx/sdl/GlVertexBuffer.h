#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/sdl/GlContextToken.h"

namespace Platform::Gfx {

// A GL buffer with a memory copy that the locks hand out. Written bytes reach
// GL only when a draw needs them, and only up to the last byte it reads, so
// one big dynamic buffer filled per frame costs no more than the bytes drawn.
// A dynamic buffer's GL store holds kSegments copies, made once: each discard
// lock moves the draws on to the next copy, so the GPU may still read the
// ones before while this one is written, and no store is made anew (a driver
// clears every new store, and a software one faults its pages in).
class GlVertexBuffer : public VertexBuffer {
public:
    static constexpr uint32_t kSegments = 3;

    GlVertexBuffer(GlContextTokenPtr token, uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool);
    ~GlVertexBuffer() override;

    Result Lock(uint32_t offsetBytes, uint32_t sizeBytes, void** data, uint32_t flags) override;
    Result Unlock() override;
    Result GetDesc(VertexBufferDesc& desc) override;

    GLuint GetName() const { return _name; }
    // Where in the GL store the buffer's byte 0 lies for the next draws.
    uint32_t GetBaseOffset() const { return _segment * _desc.sizeBytes; }
    // Uploads the written bytes below endByte that GL does not have yet.
    void Upload(uint32_t endByte);
    // How often GL was given a new store for this buffer.
    uint32_t GetStoreCount() const { return _stores; }

private:
    GlContextTokenPtr _token;
    GLuint _name = 0;
    std::vector<uint8_t> _bytes;
    VertexBufferDesc _desc;
    bool _locked = false;
    uint32_t _lockLow = 0;
    uint32_t _lockHigh = 0;
    uint32_t _pendingLow = 0;  // written, not yet uploaded: [low, high)
    uint32_t _pendingHigh = 0;
    uint32_t _segment = 0;
    uint32_t _stores = 0;
};

} // namespace Platform::Gfx
