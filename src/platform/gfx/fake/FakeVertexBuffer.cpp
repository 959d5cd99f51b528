/*
 * Keeps the vertex bytes in a zeroed vector that Lock points into, and counts the locks still
 * open.
 */
#include "platform/gfx/fake/FakeVertexBuffer.h"

#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

FakeVertexBuffer::FakeVertexBuffer(CallLog& log, uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool)
    : _log(log), _bytes(lengthBytes, 0) {
    _desc.usage = usage;
    _desc.pool = pool;
    _desc.sizeBytes = lengthBytes;
    _desc.fvf = fvf;
}

Result FakeVertexBuffer::Lock(uint32_t offsetBytes, uint32_t sizeBytes, void** data, uint32_t flags) {
    _log.Record("VertexBuffer::Lock", CallArgs::Of(this, offsetBytes, sizeBytes, Hex{flags}));
    // Subtracting avoids a wrap that adding the two could cause: with 100 bytes, offset 90 and
    // size 20, 20 is more than the 10 left.
    if (!data || offsetBytes > _bytes.size() || sizeBytes > _bytes.size() - offsetBytes) {
        return Results::InvalidCall;
    }
    Result scripted = _log.Next("VertexBuffer::Lock");
    if (Failed(scripted)) {
        return scripted;
    }
    // Counted only once the lock is sure to succeed.
    ++_locks;
    *data = _bytes.data() + offsetBytes;
    return Results::Ok;
}

Result FakeVertexBuffer::Unlock() {
    _log.Record("VertexBuffer::Unlock", CallArgs::Of(this));
    // An Unlock without a lock must not take the count below zero.
    if (_locks > 0) {
        --_locks;
    }
    return _log.Next("VertexBuffer::Unlock");
}

Result FakeVertexBuffer::GetDesc(VertexBufferDesc& desc) {
    desc = _desc;
    return Results::Ok;
}

} // namespace Platform::Gfx
