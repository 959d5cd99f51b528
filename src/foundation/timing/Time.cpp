/*
 * Forwards the engine's sleep, in seconds, to the system layer.
 */
#include "foundation/timing/Time.h"

#include "foundation/core/SysFunc.h"

namespace Timing {

void Sleep(Time seconds) {
    Core::SysFunc::Sleep(seconds);
}

} // namespace Timing
