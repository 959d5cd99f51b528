#pragma once

#include <string>

namespace App {

// The play-through's commands on the players, the mouse cursor and the
// secondary screen:
//   player create NAME                 a new player under the next free number
//   player select NAME                 the listed player of that nickname
//   player delete NAME deleted|refused what deleting that player's number answers
//   expect player NAME                 the current player's nickname
//   expect players NAME,NAME...|none   the listed players, by number
//   expect cursor NAME                 the cursor manager's current cursor
//   expect cursor gears turning|still  the current use cursor's first gear
//                                      has turned since the last such check
//   expect secondary hint GUID|none    the hot spot the secondary screen's
//                                      last hint went to
class PlayerCommands {
public:
    // Reads one line into what to do and the value; false for a line that is
    // none of these commands.
    static bool Parse(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    // Runs a parsed command; empty when it held, else what was found instead.
    static std::string Run(const std::string& what, const std::string& value);
};

} // namespace App
