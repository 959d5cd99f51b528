#pragma once

#include "io/AssignRegistry.h"
#include "platform/SystemFolders.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace Bench {

// Sets an environment variable for the life of the scope, then puts back what
// was there (or unsets it), so that the next benchmark of the binary starts
// from the environment the process started with.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Points "home:" at a benchmark's own data root and the user data into it,
// for the life of the scope. Made before the benchmark's IO server: the
// assigns are read when the process's one assign registry is set up, so a
// registry that an earlier benchmark left alive would keep its "home:". Such
// a leftover is reported and ends the run rather than measuring the wrong
// files.
class HomeScope {
public:
    explicit HomeScope(const std::string& folder)
        : _home(Platform::SystemFolders::kHomeOverride, folder), _data("XDG_DATA_HOME", folder + "/appdata") {
        if (IO::AssignRegistry::HasInstance()) {
            std::fprintf(stderr, "Bench::HomeScope: an IO server of an earlier benchmark is still alive, so "
                                 "\"home:\" would not be '%s'\n", folder.c_str());
            std::abort();
        }
    }

private:
    ScopedEnv _home;
    ScopedEnv _data;
};

} // namespace Bench
