/*
 * Gives result codes a printable form: known codes map to string literals, and other values are
 * formatted as hexadecimal into a buffer that belongs to the calling thread.
 */
#include "platform/gfx/Result.h"

#include <cstdio>

namespace Platform::Gfx {

// Cases go by value, so InputBufferOverflow, which is also 1, comes back as "S_FALSE".
const char* ResultName(Result result) {
    switch (result) {
    case Results::Ok: return "S_OK";
    case Results::False: return "S_FALSE";
    case Results::Fail: return "E_FAIL";
    case Results::OutOfMemory: return "E_OUTOFMEMORY";
    case Results::InvalidArgument: return "E_INVALIDARG";
    case Results::NotImplemented: return "E_NOTIMPL";
    case Results::WrongFormat: return "D3DERR_WRONGTEXTUREFORMAT";
    case Results::OutOfVideoMemory: return "D3DERR_OUTOFVIDEOMEMORY";
    case Results::NotAvailable: return "D3DERR_NOTAVAILABLE";
    case Results::DeviceLost: return "D3DERR_DEVICELOST";
    case Results::DeviceNotReset: return "D3DERR_DEVICENOTRESET";
    case Results::InvalidCall: return "D3DERR_INVALIDCALL";
    case Results::NotFound: return "D3DERR_NOTFOUND";
    case Results::InvalidData: return "D3DXERR_INVALIDDATA";
    default: break;
    }
    // One buffer per thread: the text lives until the next unknown code on it.
    thread_local char text[16];
    // The unsigned cast prints a negative code by its bit pattern: -1 gives "0xFFFFFFFF", ten
    // characters and a terminator, which fit the buffer.
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<uint32_t>(result));
    return text;
}

} // namespace Platform::Gfx
