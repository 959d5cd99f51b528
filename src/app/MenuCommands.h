#pragma once

#include <string>

namespace App {

// The play-through's commands on the main menu, the credits and the player
// chooser:
//   expect menu NAME shown|hidden      the element NAME of the menu's window
//                                      "menu" is visible and takes clicks, or not
//   expect menu NAME at X Y            the element's centre, in whole pixels
//   expect menu NAME reads TEXT        the text NAME is on screen and holds
//                                      TEXT (the rest of the line), its line
//                                      breaks left out
//   expect credits NAME shown|hidden   the credits element NAME is on screen
//                                      (visible, not faded out), or not
//   expect credits inside TOP BOTTOM   every credits element on screen lies
//                                      within the rows TOP to BOTTOM
//   expect chooser row N TEXT|none     the player chooser's row N shows TEXT
//                                      (the rest of the line), or no name
//   expect chooser highlight N|none    the selection mark stands on row N
class MenuCommands {
public:
    // Reads one line into what to check and the state; false for a line that
    // is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
