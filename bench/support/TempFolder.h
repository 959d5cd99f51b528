#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace BenchSupport {

// The folders MakeTempFolder made in this process.
inline std::vector<std::string>& TempFolders() {
    static std::vector<std::string>* folders = new std::vector<std::string>();
    return *folders;
}

// A new folder in the temp folder, the prefix with a random ending, removed
// with all it holds when the program ends, whatever its benchmarks leave
// open: a benchmark's files are never left behind, run after run. Every
// benchmark that asks for one needs it: without it the program ends, saying
// why, rather than write where an empty path would lead.
inline std::string MakeTempFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make the benchmark's temp folder '%s': %s\n", pattern.c_str(),
                     std::strerror(errno));
        std::exit(1);
    }
    if (TempFolders().empty()) {
        std::atexit([] {
            for (const std::string& folder : TempFolders()) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    }
    TempFolders().push_back(pattern);
    return pattern;
}

} // namespace BenchSupport
