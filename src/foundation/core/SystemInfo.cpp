/*
 * Fills one machine record from the platform layer and turns its enum values into fixed lower-case
 * names. Instance builds the record; the two string functions read no state and work for any value
 * passed in.
 */
#include "foundation/core/SystemInfo.h"

#include "platform/SystemInfo.h"

namespace Core {

const SystemInfo& SystemInfo::Instance() {
    // A local static is initialised once even when several threads arrive together, and being
    // const it needs no lock afterwards.
    static const SystemInfo info = [] {
        SystemInfo filled;
        filled._platform = Platform::Win32;
        switch (::Platform::SystemInfo::GetArchitecture()) {
        case ::Platform::SystemInfo::Architecture::X86: filled._cpuType = CpuType::X86_32; break;
        case ::Platform::SystemInfo::Architecture::X86_64: filled._cpuType = CpuType::X86_64; break;
        // Any other architecture is recorded as unknown rather than treated as an error.
        default: filled._cpuType = CpuType::UnknownCpuType; break;
        }
        filled._numCpuCores = ::Platform::SystemInfo::GetProcessorCount();
        filled._pageSize = ::Platform::SystemInfo::GetPageSizeBytes();
        return filled;
    }();
    return info;
}

const char* SystemInfo::PlatformAsString(Platform platform) {
    switch (platform) {
    case Platform::Win32: return "win32";
    case Platform::Xbox360: return "xbox360";
    case Platform::Wii: return "wii";
    case Platform::PS3: return "ps3";
    case Platform::NDS: return "nds";
    case Platform::Air: return "air";
    // Values outside the enum land here too: 5 lies in the gap between NDS (4) and Air (7) and
    // gives "unknownplatform".
    default: return "unknownplatform";
    }
}

const char* SystemInfo::CpuTypeAsString(CpuType cpuType) {
    switch (cpuType) {
    case CpuType::X86_32: return "x86_32";
    case CpuType::X86_64: return "x86_64";
    case CpuType::PowerPC_Xbox360: return "powerpc_xbox360";
    case CpuType::PowerPC_PS3: return "powerpc_ps3";
    case CpuType::PowerPC_Wii: return "powerpc_wii";
    case CpuType::Arm_NDS: return "arm_nds";
    default: return "unknowncputype";
    }
}

} // namespace Core
