#pragma once

#include "platform/EnvScope.h"
#include "platform/TempFolder.h"

#include <string>

namespace AppTest {

// The demo data tree as the data root and a user folder of the test's own,
// so that the game's world and profiles start empty and leave nothing behind.
class AppDataScope {
public:
    AppDataScope()
        : _home("CORVANE_HOME", CORVANE_DATA_TREE), _userData("XDG_DATA_HOME", _user.Path().c_str()) {}

    // Where "user:" points.
    const std::string& UserFolder() const { return _user.Path(); }
    std::string ProfileFolder(const std::string& name) const { return _user / ("Quellant/Corvane/" + name); }

private:
    PlatformTest::TempFolder _user;
    PlatformTest::EnvScope _home;
    PlatformTest::EnvScope _userData;
};

} // namespace AppTest
