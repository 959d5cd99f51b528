/*
 * Works out where the program, its data and the user's files live, from environment variables, the
 * program's own link under /proc and the password database. Nothing is cached, so a change to the
 * environment shows up in the next call. Program-relative folders build on the executable's path,
 * while user folders build on the home directory. The XDG and temp variables count only when they
 * hold an absolute path; an unset, empty or relative value moves on to the next source.
 */
#include "platform/SystemFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/FileSystem.h"

namespace Platform {

namespace {

// Unset and empty variables both come back as an empty string, since std::string must not be built
// from a null pointer.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// Stops at one character, so "/" and "///" both end as "/" instead of becoming empty.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The folder part of a path, without the trailing "/" ("/" for a root entry).
std::string Parent(const std::string& path) {
    std::string p = WithoutTrailingSlashes(path);
    size_t slash = p.find_last_of('/');
    // A bare name has no folder part and gives an empty string, which keeps it apart from the
    // root: "/game" gives "/", "game" gives "".
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string LastName(const std::string& path) {
    std::string p = WithoutTrailingSlashes(path);
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Only a is folded, and only its ASCII letters, so b must be passed in lower case.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from the user-dirs file.
std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (!IsAbsolute(config)) {
        config = home + "/.config";
    }
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // Commented-out lines and other keys fail this prefix test. The first line that matches
        // decides the result, even when its value turns out unusable.
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // The file is read as text with no shell to expand it: with home "/home/u",
        // "$HOME/Documents" becomes "/home/u/Documents".
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home + value.substr(5);
        }
        return IsAbsolute(value) ? WithoutTrailingSlashes(value) : std::string();
    }
    return std::string();
}

} // namespace

std::string SystemFolders::ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        // readlink adds no terminator and cuts a long target silently. A completely filled buffer
        // may therefore hold a cut path, so it is doubled and read again until space is left over.
        if (static_cast<size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string SystemFolders::BinFolder() {
    return Parent(ExecutablePath());
}

std::string SystemFolders::HomeFolder() {
    std::string overridden = Env(kHomeOverride);
    if (!overridden.empty()) {
        // A locator names an absolute path: a relative root is taken from the
        // working folder now, once.
        if (!IsAbsolute(overridden)) {
            std::vector<char> cwd(4096);
            if (getcwd(cwd.data(), cwd.size()) != nullptr) {
                overridden = std::string(cwd.data()) + "/" + overridden;
            }
        }
        return WithoutTrailingSlashes(overridden);
    }
    return HomeForBinFolder(BinFolder());
}

std::string SystemFolders::HomeForBinFolder(const std::string& binFolder) {
    std::string bin = WithoutTrailingSlashes(binFolder);
    // For example "/opt/game/bin/Win32" gives "/opt/game", while "/opt/game" gives "/opt/game/".
    if (EqualsIgnoreCase(LastName(bin), "win32")) {
        return Parent(Parent(bin));
    }
    // The root already ends in a slash, so adding another would give "//".
    return bin == "/" ? bin : bin + "/";
}

std::string SystemFolders::TempFolder() {
    std::string tmp = Env("TMPDIR");
    return IsAbsolute(tmp) ? WithoutTrailingSlashes(tmp) : std::string("/tmp");
}

std::string SystemFolders::AppDataFolder() {
    std::string data = Env("XDG_DATA_HOME");
    data = IsAbsolute(data) ? WithoutTrailingSlashes(data) : UserHome() + "/.local/share";
    FileSystem::CreateDirectories(data.c_str());
    return data;
}

std::string SystemFolders::ProgramsFolder() {
    std::string bin = BinFolder();
    // An empty folder means the executable's path could not be read; it shares the fallback used
    // for the root.
    if (bin.empty() || bin == "/") {
        return std::string("/usr");
    }
    return Parent(bin);
}

std::string SystemFolders::DocumentsFolder() {
    std::string home = UserHome();
    std::string docs = Env("XDG_DOCUMENTS_DIR");
    if (IsAbsolute(docs)) {
        return WithoutTrailingSlashes(docs);
    }
    docs = DocumentsFromUserDirs(home);
    if (!docs.empty()) {
        return docs;
    }
    docs = home + "/Documents";
    return FileSystem::DirectoryExists(docs.c_str()) ? docs : home;
}

std::string SystemFolders::UserHome() {
    std::string home = Env("HOME");
    if (IsAbsolute(home)) {
        return WithoutTrailingSlashes(home);
    }
    passwd entry;
    passwd* result = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the user has no entry, so result has to be checked as well.
    // The strings in entry point into buffer, which must live until the directory has been copied.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
        return WithoutTrailingSlashes(result->pw_dir);
    }
    return std::string("/");
}

} // namespace Platform
