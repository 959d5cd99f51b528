#pragma once

#include <string_view>

namespace Platform {

// File-name patterns with the meaning Windows gives them: '*' matches any run of
// characters, '?' any one, letters match without regard to ASCII case, and a
// pattern ending in ".*" also matches names with no dot at all, so "*.*" takes
// every name.
class Wildcard {
public:
    static bool Match(std::string_view pattern, std::string_view name);
};

} // namespace Platform
