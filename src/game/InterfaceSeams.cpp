/*
 * Gives each thread its own seams, empty until filled there.
 */
#include "game/InterfaceSeams.h"

namespace Game {

InterfaceSeams& Interface() {
    thread_local InterfaceSeams seams;
    return seams;
}

} // namespace Game
