#pragma once

namespace Platform {

// Facts about the machine, read from the operating system on each call.
class SystemInfo {
public:
    enum class Architecture { X86, X86_64, Other };

    static int GetProcessorCount();
    static int GetPageSizeBytes();
    static Architecture GetArchitecture();
};

} // namespace Platform
