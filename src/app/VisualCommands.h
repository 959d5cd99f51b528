#pragma once

#include <string>

namespace App {

// The play-through's commands on the scene's visual entities:
//   expect scroll MIN MAX            the parallax offset lies within MIN..MAX
//   expect visual GUID on|off        the entity's particle effect, video,
//                                    quad, text or current character clip
//                                    stands on the world stage and is seen
//   expect character GUID CLIP       the character plays the clip CLIP
class VisualCommands {
public:
    // Reads one line; false for a line that is none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
