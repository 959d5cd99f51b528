#pragma once

#include <string>

namespace App {

// The play-through's commands on the play screen and its button bar:
//   expect playscreen kind NAME|none          the current inventory kind
//   expect playscreen panelbuttons raised|lowered
//   expect playscreen recharge on|off         the hint fill is rising
//   expect playscreen ready on|off            the "hint_ready" effect plays
//   expect playscreen hint enabled|disabled   the hint button takes presses
//   playscreen inventory NAME on|off          a script's SetInventory
//   playscreen recharge                       the recharge an answered hint starts
class PlayScreenCommands {
public:
    // Reads one line into what to do and the value; false for a line that is
    // none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
