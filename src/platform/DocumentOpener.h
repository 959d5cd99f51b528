#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Opens a document or a link with the desktop's opener (xdg-open), as the
// Windows shell's "open" verb does, without waiting for it.
class DocumentOpener {
public:
    // Runs a program with its arguments (argv[0] is the program, looked up in
    // PATH); true when it was started.
    using Runner = std::function<bool(const std::vector<std::string>& argv)>;

    // False for an empty target and for one starting with '-', which the opener
    // would read as an option; otherwise what the runner says.
    static bool Open(const std::string& target);
    // Replaces the runner (tests record instead of launching); an empty runner
    // restores the system's. Returns the previous one.
    static Runner SetRunner(Runner runner);
    // The system's runner: spawns without a shell and reaps the child in the
    // background.
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

} // namespace Platform
