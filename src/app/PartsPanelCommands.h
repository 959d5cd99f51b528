#pragma once

#include <string>

namespace App {

// The play-through's commands on the play screen's parts panel:
//   expect parts panel open|closed              the panel is up or down
//   expect parts picture NAME shown|hidden|gone  a picture of the panel's
//                                               tables: on the canvas and
//                                               visible, hidden, or off it
//   expect parts arrived NAME yes|no            the part's picture (arrived,
//                                               or held since a load) is on
//                                               the canvas
//   expect parts set NAME open|complete         complete: no element of the
//                                               set shows in the panel
class PartsPanelCommands {
public:
    // Reads one line; false for a line that is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
