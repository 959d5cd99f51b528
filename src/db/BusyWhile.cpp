/*
 * Times a retry period from the first ask: Wait calls Lasts, which stamps the start, and sleeps 5
 * ms until 2 seconds have passed.
 */
#include "db/BusyWhile.h"

#include "platform/Clock.h"
#include "platform/Program.h"

namespace Db {

bool BusyWhile::Lasts() {
    const int64_t now = Platform::Clock::SystemNanoseconds();
    if (_sinceNs == 0) {
        _sinceNs = now;
    }
    return static_cast<double>(now - _sinceNs) < kWhileSec * 1e9;
}

bool BusyWhile::Wait() {
    if (!Lasts()) {
        return false;
    }
    Platform::Program::SleepMilliseconds(kSleepMs);
    return true;
}

} // namespace Db
