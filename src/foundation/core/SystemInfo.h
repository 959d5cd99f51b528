#pragma once

#include <cstdint>

namespace Core {

// The machine the process runs on. The platform stays "win32" on every host:
// data folders such as "export_win32" are named after it.
class SystemInfo {
public:
    enum class Platform : int32_t {
        Win32 = 0,
        Xbox360 = 1,
        Wii = 2,
        PS3 = 3,
        NDS = 4,
        Air = 7,
        UnknownPlatform = 8,
    };

    enum class CpuType : int32_t {
        X86_32 = 0,
        X86_64 = 1,
        PowerPC_Xbox360 = 2,
        PowerPC_PS3 = 3,
        PowerPC_Wii = 4,
        Arm_NDS = 5,
        UnknownCpuType = 6,
    };

    // An unfilled record: unknown platform and CPU, no processors, no page size.
    SystemInfo() = default;

    // The process-wide record, filled from the machine on first use.
    static const SystemInfo& Instance();

    static const char* PlatformAsString(Platform platform);
    static const char* CpuTypeAsString(CpuType cpuType);

    Platform GetPlatform() const { return _platform; }
    CpuType GetCpuType() const { return _cpuType; }
    int GetNumCpuCores() const { return _numCpuCores; }
    int GetPageSize() const { return _pageSize; }

private:
    Platform _platform = Platform::UnknownPlatform;
    CpuType _cpuType = CpuType::UnknownCpuType;
    int32_t _numCpuCores = 0;
    int32_t _pageSize = 0;
};

} // namespace Core
