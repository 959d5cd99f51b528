#include "foundation/core/ThreadContext.h"

#include "foundation/core/Debug.h"

#include <atomic>

namespace Core {

// Zero-initialised thread-local storage: no constructor runs, so the table is
// valid (and null) from the first instruction of every thread.
thread_local void* ThreadContext::_slots[kNumSlots] = {};

int ThreadContext::AllocateSlot(const char* className) {
    // constinit: usable from static initialisers in any order.
    static constinit std::atomic<int> nextSlot{0};
    const int slot = nextSlot.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kNumSlots) {
        Core::Error("ThreadContext::AllocateSlot(): no free thread slot left for '%s' (%d slots)!\n",
                    className, kNumSlots);
    }
    return slot;
}

} // namespace Core
