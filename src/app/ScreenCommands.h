#pragma once

#include <string>

namespace App {

// The play-through's commands on what the back buffer shows, as a shot would
// save it (X Y on the 1024 x 768 screen, where the picture the window shows
// has it: within its letterbox bars, as the clicks land, and scaled to the
// back buffer's size):
//   expect pixel X Y #RRGGBB     the pixel has that colour, each channel within 8
//                                (the pictures are JPEGs)
//   expect pixel X Y like X2 Y2  the two pixels match, each channel within 1:
//                                nothing beneath an opaque panel shows through
class ScreenCommands {
public:
    // Reads one line; false for a line that is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
