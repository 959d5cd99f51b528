#pragma once

#include "foundation/util/String.h"

#include <functional>

// What the screens ask of the application above them (src/app), which fills
// these when it opens and empties them when it closes. An empty seam asks
// nothing of anyone.
namespace Game {

struct ApplicationSeams {
    // Asks the application for a state by name ("Exit" ends the main loop).
    std::function<void(const Util::String& state)> requestState;
};

ApplicationSeams& Application();

} // namespace Game
