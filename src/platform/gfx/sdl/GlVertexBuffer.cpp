/*
 * Hands out pointers into a memory copy of the vertices and tracks one byte range that GL still
 * lacks. Unlock merges the locked range into it; a static buffer then uploads at once, while a
 * dynamic one waits for a call to Upload. Creating the buffer and uploading both leave it bound to
 * GL_ARRAY_BUFFER.
 */
#include "platform/gfx/sdl/GlVertexBuffer.h"

#include <algorithm>

namespace Platform::Gfx {

GlVertexBuffer::GlVertexBuffer(GlContextTokenPtr token, uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool)
    : _token(std::move(token)), _bytes(lengthBytes, 0) {
    _desc.usage = usage;
    _desc.pool = pool;
    _desc.sizeBytes = lengthBytes;
    _desc.fvf = fvf;
    const bool dynamic = (usage & Usage::Dynamic) != 0;
    glGenBuffers(1, &_name);
    glBindBuffer(GL_ARRAY_BUFFER, _name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lengthBytes) * (dynamic ? kSegments : 1), nullptr,
                 dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    ++_stores;
}

GlVertexBuffer::~GlVertexBuffer() {
    if (_name && _token->alive) {
        glDeleteBuffers(1, &_name);
    }
}

Result GlVertexBuffer::Lock(uint32_t offsetBytes, uint32_t sizeBytes, void** data, uint32_t flags) {
    // The size is compared with what remains after the offset, since offset plus size could wrap.
    // With 100 bytes, offset 60 and size 50 fail because 50 > 40.
    if (!data || _locked || offsetBytes > _bytes.size() || sizeBytes > _bytes.size() - offsetBytes) {
        return Results::InvalidCall;
    }
    // Size 0 means everything from the offset to the end.
    if (sizeBytes == 0) {
        sizeBytes = static_cast<uint32_t>(_bytes.size()) - offsetBytes;
    }
    if ((flags & LockFlags::Discard) && (_desc.usage & Usage::Dynamic)) {
        // Nothing of the old contents is kept: what was pending is dropped
        // too, and the draws from here on read the next copy.
        _segment = (_segment + 1) % kSegments;
        _pendingLow = _pendingHigh = 0;
    }
    _locked = true;
    _lockLow = offsetBytes;
    _lockHigh = offsetBytes + sizeBytes;
    *data = _bytes.data() + offsetBytes;
    return Results::Ok;
}

Result GlVertexBuffer::Unlock() {
    if (!_locked) {
        return Results::InvalidCall;
    }
    _locked = false;
    if ((_desc.usage & Usage::Dynamic) == 0) {
        // A static buffer goes up at once: it is written rarely and drawn often.
        _pendingLow = std::min(_pendingHigh == 0 ? _lockLow : _pendingLow, _lockLow);
        _pendingHigh = std::max(_pendingHigh, _lockHigh);
        Upload(_pendingHigh);
        return Results::Ok;
    }
    // A high end of 0 marks an empty range; merging with its low end of 0 would stretch every
    // upload back to byte 0.
    if (_pendingHigh == 0) {
        _pendingLow = _lockLow;
        _pendingHigh = _lockHigh;
    } else {
        _pendingLow = std::min(_pendingLow, _lockLow);
        _pendingHigh = std::max(_pendingHigh, _lockHigh);
    }
    return Results::Ok;
}

void GlVertexBuffer::Upload(uint32_t endByte) {
    if (!_token->alive) {
        return;
    }
    // With [0, 4000) pending and endByte 1000, bytes [0, 1000) go up and [1000, 4000) stays
    // pending.
    uint32_t high = std::min(endByte, _pendingHigh);
    if (high <= _pendingLow) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _name);
    glBufferSubData(GL_ARRAY_BUFFER, GetBaseOffset() + _pendingLow, high - _pendingLow, _bytes.data() + _pendingLow);
    _pendingLow = high;
    if (_pendingLow >= _pendingHigh) {
        _pendingLow = _pendingHigh = 0;
    }
}

Result GlVertexBuffer::GetDesc(VertexBufferDesc& desc) {
    desc = _desc;
    return Results::Ok;
}

} // namespace Platform::Gfx
