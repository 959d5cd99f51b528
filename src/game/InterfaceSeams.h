#pragma once

#include "foundation/util/String.h"

#include <functional>

// What the level switch asks of the interface manager above it (src/views),
// which fills these when it activates and empties them when it deactivates.
// An empty seam is a loading view that is always ready and shows nothing.
namespace Game {

struct InterfaceSeams {
    // Hands a W2DGameFeature::ShowLoadScreen ("Load" or "Clean", and the
    // level) to the interface manager. No answer: nothing to show.
    std::function<void(const Util::String& mode, const Util::String& level)> showLoadScreen;
    // The loading view's answer. No answer: ready.
    std::function<bool()> isReadyForLevelSwitch;
    // A load screen is up. No answer: none is.
    std::function<bool()> isLoadScreenActive;
    // The pause screen is up: the 2D scene neither updates nor renders. No
    // answer: it is not.
    std::function<bool()> isPauseShown;
};

InterfaceSeams& Interface();

} // namespace Game
