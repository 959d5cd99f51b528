/*
 * Checks the names SystemInfo gives to platforms and processor types, the values of an unfilled
 * record, and the record that describes the running process.
 */
#include "foundation/core/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

using Core::SystemInfo;

TEST(SystemInfoTest, PlatformNames) {
    struct Case { int value; const char* name; };
    // The known values have a gap: 5 and 6 are unknown, yet 7 has a name again. A plain upper
    // bound would therefore not separate known from unknown, and -1 covers the lower side.
    const Case cases[] = {
        {0, "win32"}, {1, "xbox360"}, {2, "wii"}, {3, "ps3"}, {4, "nds"},
        {5, "unknownplatform"}, {6, "unknownplatform"}, {7, "air"}, {8, "unknownplatform"}, {-1, "unknownplatform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(SystemInfo::PlatformAsString(static_cast<SystemInfo::Platform>(c.value)), c.name);
    }
}

TEST(SystemInfoTest, CpuTypeNames) {
    struct Case { int value; const char* name; };
    const Case cases[] = {
        {0, "x86_32"}, {1, "x86_64"}, {2, "powerpc_xbox360"}, {3, "powerpc_ps3"},
        {4, "powerpc_wii"}, {5, "arm_nds"}, {6, "unknowncputype"}, {42, "unknowncputype"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(SystemInfo::CpuTypeAsString(static_cast<SystemInfo::CpuType>(c.value)), c.name);
    }
}

TEST(SystemInfoTest, DefaultRecordIsUnfilled) {
    const SystemInfo info;
    // 8 and 6 are values that the two name tests above expect to read as unknown.
    EXPECT_EQ(static_cast<int>(info.GetPlatform()), 8);
    EXPECT_EQ(static_cast<int>(info.GetCpuType()), 6);
    EXPECT_EQ(info.GetNumCpuCores(), 0);
    EXPECT_EQ(info.GetPageSize(), 0);
}

TEST(SystemInfoTest, ProcessRecordKeepsWin32AndReadsMachine) {
    const SystemInfo& info = SystemInfo::Instance();
    // The platform is expected to be Win32 whatever system runs the test, while the processor
    // type, core count and page size below come from the machine.
    EXPECT_EQ(info.GetPlatform(), SystemInfo::Platform::Win32);
#if defined(__x86_64__)
    EXPECT_EQ(info.GetCpuType(), SystemInfo::CpuType::X86_64);
#endif
    EXPECT_GE(info.GetNumCpuCores(), 1);
    EXPECT_GT(info.GetPageSize(), 0);
    EXPECT_EQ(info.GetPageSize() % 1024, 0);
}

} // namespace
