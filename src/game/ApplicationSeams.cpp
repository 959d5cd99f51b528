/*
 * Gives each thread its own seams, made empty on first use.
 */
#include "game/ApplicationSeams.h"

namespace Game {

ApplicationSeams& Application() {
    thread_local ApplicationSeams seams;
    return seams;
}

} // namespace Game
