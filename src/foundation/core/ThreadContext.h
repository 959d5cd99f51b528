#pragma once

namespace Core {

// The per-thread table behind every thread-local singleton (servers, managers,
// the thread's own string atom table): 90 pointer slots that each thread owns
// from its first instruction, all null at thread start. The operating system
// creates and frees the table with the thread; nothing here allocates. Each
// singleton class draws one slot index, the same index on every thread, the
// first time it asks for it; running out of slots is fatal. Declare
// singletons with the macros of foundation/core/Singleton.h.
class ThreadContext {
public:
    static constexpr int kNumSlots = 90;

    static void* Get(int slot) { return _slots[slot]; }
    static void Set(int slot, void* value) { _slots[slot] = value; }

    // Hands out the next free slot index; the class name appears only in the
    // fatal message when all slots are taken. Any thread may call it.
    static int AllocateSlot(const char* className);

private:
    static thread_local void* _slots[kNumSlots];
};

} // namespace Core
