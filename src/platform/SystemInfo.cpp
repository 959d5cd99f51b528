/*
 * Asks sysconf for processor and page figures, using 1 and 4096 when it reports failure. The
 * architecture is fixed at compile time and describes the build, not the machine.
 */
#include "platform/SystemInfo.h"

#include <unistd.h>

namespace Platform {

int SystemInfo::GetProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int SystemInfo::GetPageSizeBytes() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<int>(size) : 4096;
}

SystemInfo::Architecture SystemInfo::GetArchitecture() {
#if defined(__x86_64__)
    return Architecture::X86_64;
#elif defined(__i386__)
    return Architecture::X86;
#else
    return Architecture::Other;
#endif
}

} // namespace Platform
