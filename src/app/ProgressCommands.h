#pragma once

#include <string>

namespace App {

// The play-through's commands on what shows the player's progress:
//   expect taskpanel open|closed           the task panel is up or down
//   expect taskpanel line N TEXT|none      the panel's line N (from 1) reads
//                                          TEXT (the rest of the line)
//   expect counterview GUID TEXT|gone      the counter view entity shows
//                                          TEXT (label and value, as drawn
//                                          side by side), or is gone for good
//   task add|complete NAME                 the tasks manager starts or
//                                          completes the task NAME (it must
//                                          exist), as a script action does
class ProgressCommands {
public:
    // Reads one line; false for a line that is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
