#pragma once

#include <functional>

// Questions the UI asks of the game above it. The game fills them when it
// starts and empties them when it closes; an empty seam is the "absent" case.
namespace UI {

struct GameSeams {
    // No answer: no loading screen is up.
    std::function<bool()> isLoadScreenShown;
};

GameSeams& Seams();

} // namespace UI
