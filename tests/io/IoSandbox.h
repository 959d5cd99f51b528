#pragma once

#include <string>

#include "platform/EnvScope.h"
#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"
#include "platform/TempFolder.h"

namespace IoTest {

// A temp folder that is the data root ("home:") and holds the user's
// application-data folder ("appdata:", "user:"), so that setting up the
// assigns touches nothing outside it, even when a test binary runs outside
// CTest.
class Sandbox {
public:
    Sandbox()
        : _home(Platform::SystemFolders::kHomeOverride, _temp.Path().c_str()),
          _appData("XDG_DATA_HOME", (_temp.Path() + "/appdata").c_str()) {}

    const std::string& Path() const { return _temp.Path(); }
    // Removes the folder at once. A death test calls it in the dying child,
    // whose destructors never run.
    void RemoveNow() const { PlatformTest::TempFolder::RemoveTree(_temp.Path()); }
    std::string operator/(const std::string& name) const { return _temp / name; }

private:
    PlatformTest::TempFolder _temp;
    PlatformTest::EnvScope _home;
    PlatformTest::EnvScope _appData;
};

} // namespace IoTest
