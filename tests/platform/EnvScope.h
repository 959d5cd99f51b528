/*
 * Gives tests a temporary environment variable: the constructor saves the old state and the
 * destructor restores it.
 */
#pragma once

#include <cstdlib>
#include <string>

namespace PlatformTest {

// Sets (or, with null, removes) an environment variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        // Kept apart from the text, because a variable set to an empty string differs from an
        // unset one.
        _had = old != nullptr;
        if (_had) {
            // Copied before setenv, which may invalidate getenv's pointer.
            _old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvScope() {
        if (_had) {
            setenv(_name.c_str(), _old.c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string _name;
    std::string _old;
    bool _had = false;
};

} // namespace PlatformTest
