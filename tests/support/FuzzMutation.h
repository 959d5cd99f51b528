#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <string>

namespace TestSupport {

// One to six random edits of a seed text, for the bounded fuzz runs of the unit
// tests: a byte overwritten, a run cut out, a token of the format put in, a run
// doubled and, with spacedTokens, a token put in as a word of its own. Every
// choice comes from random, so a run repeats from its seed.
inline std::string Mutate(std::string text, std::mt19937& random, std::span<const char* const> tokens,
                          bool spacedTokens = false) {
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % (spacedTokens ? 5 : 4)) {
        case 0:
            text[at] = static_cast<char>(random() % 256);
            break;
        case 1:
            text.erase(at, 1 + random() % 16);
            break;
        case 2:
            text.insert(at, tokens[random() % tokens.size()]);
            break;
        case 3:
            text.insert(at, text.substr(at, random() % 64));
            break;
        default:
            text.insert(at, " " + std::string(tokens[random() % tokens.size()]) + " ");
            break;
        }
    }
    return text;
}

} // namespace TestSupport
