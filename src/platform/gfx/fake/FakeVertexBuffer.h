/*
 * A vertex buffer whose bytes tests can read back. The vector keeps its size from construction on,
 * so pointers given out by Lock stay valid for the buffer's lifetime.
 */
#pragma once

#include <vector>

#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;

// A vertex buffer in memory; tests read what was written with GetBytes.
class FakeVertexBuffer : public VertexBuffer, public FakeTagged {
public:
    FakeVertexBuffer(CallLog& log, uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool);

    Result Lock(uint32_t offsetBytes, uint32_t sizeBytes, void** data, uint32_t flags) override;
    Result Unlock() override;
    Result GetDesc(VertexBufferDesc& desc) override;

    const std::vector<uint8_t>& GetBytes() const { return _bytes; }
    // Locks still open, not the number ever made: zero means that each successful Lock was
    // matched.
    int GetLockCount() const { return _locks; }

private:
    CallLog& _log;
    std::vector<uint8_t> _bytes;
    VertexBufferDesc _desc;
    int _locks = 0;
};

} // namespace Platform::Gfx
