/*
 * Match tries the whole pattern with Glob first, and only when that fails drops a trailing ".*"
 * and tries again for a name without a dot.
 */
#include "platform/Wildcard.h"

namespace Platform {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Iterative glob with one backtrack point: linear in practice, never exponential.
bool Glob(std::string_view p, std::string_view s) {
    size_t pi = 0;
    size_t si = 0;
    size_t starP = std::string_view::npos;
    size_t starS = 0;
    while (si < s.size()) {
        // The last test keeps '*' a wildcard even where the name itself holds a '*'.
        if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(s[si])) && p[pi] != '*') {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (starP != std::string_view::npos) {
            // Let the last '*' take one more character and retry: "*ab" on "aab" fails at the
            // second 'a', then matches from there.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can be left over.
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

} // namespace

bool Wildcard::Match(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) {
        return true;
    }
    // "stem.*" stands for the stem with any extension, or none.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

} // namespace Platform
