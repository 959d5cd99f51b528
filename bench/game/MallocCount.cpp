#include "MallocCount.h"

#include <atomic>
#include <cstddef>

namespace {

// Counted without a locked add: the benchmarks run on one thread.
std::atomic<long> gameBenchMallocCalls{0};

} // namespace

#ifndef __SANITIZE_ADDRESS__
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) noexcept {
    gameBenchMallocCalls.store(gameBenchMallocCalls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

long GameBenchMallocCalls() {
    return gameBenchMallocCalls.load(std::memory_order_relaxed);
}
