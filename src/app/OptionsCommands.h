#pragma once

#include <string>

namespace App {

// The play-through's commands on the options screen:
//   expect options volume music|sound|ambient V   the volume (two decimals)
//                                                  the player chose, else the
//                                                  screen's default
//   expect options knob music|sound|ambient X      the knob's centre x (whole pixels)
class OptionsCommands {
public:
    // Reads one line into what to do and the value; false for a line that is
    // none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
