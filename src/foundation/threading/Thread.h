#pragma once

#include "foundation/threading/Win360Thread.h"

namespace Threading {

// The thread class the engine uses; the platform's thread with its own
// registry entry.
class Thread : public Win360::Win360Thread {
    CORVANE_DECLARE_CLASS(Threading::Thread);

protected:
    ~Thread() override = default;
};

} // namespace Threading
