#pragma once

#include <string>

namespace App {

// The play-through's checks of hints, close-ups and zoom spots, each on the
// entity with the Guid:
//   expect hint GUID idle|waiting|flying|ending   its hint (waiting: for the scroll or the next frame)
//   expect closeup GUID closed|opening|open|closing
//   expect zoomspot GUID hidden|shown|highlighted
class SceneSpotCommands {
public:
    // Reads one line into what to check and the value; false for a line that
    // is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed check; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
