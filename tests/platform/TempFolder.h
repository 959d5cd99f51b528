#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"

namespace PlatformTest {

// A fresh folder under the temp folder, removed with everything in it at the
// end of the test.
class TempFolder {
public:
    TempFolder() : TempFolder(Platform::SystemFolders::TempFolder()) {}
    // Under the parent: "/tmp" for a socket, whose address (108 bytes) must
    // fit wherever the build tree lies.
    explicit TempFolder(const std::string& parent) {
        std::string pattern = parent + "/corvane-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        _path = pattern;
    }
    ~TempFolder() { RemoveTree(_path); }

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

    static void RemoveTree(const std::string& path) {
        for (const std::string& f : Platform::FileSystem::ListFiles(path.c_str(), "*")) {
            std::string p = path + "/" + f;
            Platform::FileSystem::SetReadOnly(p.c_str(), false);
            Platform::FileSystem::DeleteFile(p.c_str());
        }
        for (const std::string& d : Platform::FileSystem::ListDirectories(path.c_str(), "*")) {
            RemoveTree(path + "/" + d);
        }
        Platform::FileSystem::DeleteDirectory(path.c_str());
    }

private:
    std::string _path;
};

} // namespace PlatformTest
