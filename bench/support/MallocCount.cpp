#include "MallocCount.h"

#include <atomic>
#include <cstddef>

namespace {

// Counted without a locked add: the benchmarks run on one thread, and a locked
// add on every allocation would slow every benchmark of the binary.
std::atomic<long> benchMallocCalls{0};

} // namespace

#ifndef __SANITIZE_ADDRESS__
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) noexcept {
    benchMallocCalls.store(benchMallocCalls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

long Bench::MallocCalls() {
    return benchMallocCalls.load(std::memory_order_relaxed);
}
