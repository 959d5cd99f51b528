#pragma once

#include <cstdint>

namespace Platform::Gfx {

// The result of a drawing, window-input or image call, with the values and
// meanings of the Direct3D 9 result codes the engine tests for: negative
// values are failures, 0 and 1 are the two successes.
using Result = int32_t;

namespace Results {
constexpr Result Ok = 0;
constexpr Result False = 1;  // success, but "not yet" or "nothing"
constexpr Result Fail = static_cast<int32_t>(0x80004005u);
constexpr Result OutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr Result InvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr Result NotImplemented = static_cast<int32_t>(0x80004001u);
constexpr Result WrongFormat = static_cast<int32_t>(0x88760818u);
constexpr Result OutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr Result NotAvailable = static_cast<int32_t>(0x8876086Au);
constexpr Result DeviceLost = static_cast<int32_t>(0x88760868u);
constexpr Result DeviceNotReset = static_cast<int32_t>(0x88760869u);
constexpr Result InvalidCall = static_cast<int32_t>(0x8876086Cu);
constexpr Result NotFound = static_cast<int32_t>(0x88760866u);
constexpr Result InvalidData = static_cast<int32_t>(0x88760B59u);
constexpr Result InputBufferOverflow = 1;  // a successful read that lost items
} // namespace Results

inline bool Succeeded(Result r) { return r >= 0; }
inline bool Failed(Result r) { return r < 0; }

// The symbolic name of a result code for error messages, such as
// "D3DERR_DEVICELOST"; unknown codes come back as their hexadecimal value.
const char* ResultName(Result result);

} // namespace Platform::Gfx
