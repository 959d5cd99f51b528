#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of the demo data ("particles/glow.particles").
inline std::string ReadDemoFile(const std::string& path) {
    return ReadBytes(std::string(CORVANE_DEMO_DATA) + "/" + path);
}

// A small fixture below tests/data ("platform_gfx/tiny.png").
inline std::string ReadFixture(const std::string& path) {
    return ReadBytes(std::string(CORVANE_TEST_DATA) + "/" + path);
}

} // namespace TestSupport
