#pragma once

#include <string>

namespace App {

// The play-through's commands on the rooms and the ways between them:
//   expect entity GUID visible|enabled on|off   the entity's W2DVisible or W2DEnabled
//   expect scroll N                             the wide level's scroll offset, to the unit
//   expect tooltip TEXT|none                    the switch-spot tooltip on screen
//   expect tooltipframe left|right|over|none    its frame lies wholly left or right of
//                                               the pointer, reaches across it, or is not shown
class RoomsCommands {
public:
    // Reads one line into what to do and the value; false for a line that is
    // none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
