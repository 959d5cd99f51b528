#pragma once

#include <string>

namespace Platform {

// The folders the engine's system assigns stand on. Results are absolute UTF-8
// paths without a trailing "/" unless stated; none carries a URI scheme.
class SystemFolders {
public:
    // The environment variable that points "home" at a data root (tests,
    // development builds).
    static constexpr const char* kHomeOverride = "CORVANE_HOME";

    // The running program file (/proc/self/exe).
    static std::string ExecutablePath();
    // The program file's folder.
    static std::string BinFolder();
    // $CORVANE_HOME when set (a relative one below the working folder). Otherwise the program's folder with a trailing
    // "/", or, when that folder is named "win32" in any case, the folder two
    // levels above it without one: the layouts the engine's data expects.
    static std::string HomeFolder();
    // The rule above for a given program folder.
    static std::string HomeForBinFolder(const std::string& binFolder);
    // $TMPDIR when it is absolute, else /tmp.
    static std::string TempFolder();
    // $XDG_DATA_HOME when it is absolute, else ~/.local/share; created if missing.
    static std::string AppDataFolder();
    // The program folder's parent, or /usr when the program sits at the root.
    static std::string ProgramsFolder();
    // $XDG_DOCUMENTS_DIR (environment, then user-dirs.dirs), else ~/Documents
    // when it exists, else the user's home.
    static std::string DocumentsFolder();
    // $HOME, else the password database's entry.
    static std::string UserHome();
};

} // namespace Platform
