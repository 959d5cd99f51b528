// The critical section against std::mutex, uncontended: BM_CriticalSection_Util
// and BM_CriticalSection_Std form a pair for the ratio table of this binary;
// the interleaved benchmark times both loops in turn within each round, so its
// ratio counter sees the same machine state on both sides.

#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "foundation/threading/CriticalSection.h"

namespace {

// glibc takes a lock-free shortcut in std::mutex while the process has only
// ever had one thread. The game always runs several, so measure that case.
void EnsureMultiThreaded() {
    static const bool done = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)done;
}

void BM_CriticalSection_Util(benchmark::State& state) {
    EnsureMultiThreaded();
    Core::CriticalSection lock;
    for (auto _ : state) {
        lock.Enter();
        benchmark::ClobberMemory();
        lock.Leave();
    }
}
BENCHMARK(BM_CriticalSection_Util);

void BM_CriticalSectionRecursiveEnterLeave(benchmark::State& state) {
    EnsureMultiThreaded();
    Core::CriticalSection lock;
    lock.Enter();
    for (auto _ : state) {
        lock.Enter();
        benchmark::ClobberMemory();
        lock.Leave();
    }
    lock.Leave();
}
BENCHMARK(BM_CriticalSectionRecursiveEnterLeave);

void BM_CriticalSection_Std(benchmark::State& state) {
    EnsureMultiThreaded();
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        benchmark::ClobberMemory();
        mutex.unlock();
    }
}
BENCHMARK(BM_CriticalSection_Std);

// ratio: critical section time / std::mutex time.
void BM_CriticalSectionInterleaved(benchmark::State& state) {
    EnsureMultiThreaded();
    constexpr int kRounds = 200000;
    Core::CriticalSection lock;
    std::mutex mutex;
    using Clock = std::chrono::steady_clock;
    Clock::duration lockTime{};
    Clock::duration mutexTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            lock.Enter();
            benchmark::ClobberMemory();
            lock.Leave();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            mutex.lock();
            benchmark::ClobberMemory();
            mutex.unlock();
        }
        const auto t2 = Clock::now();
        lockTime += t1 - t0;
        mutexTime += t2 - t1;
    }
    const double rounds = static_cast<double>(state.iterations()) * kRounds;
    state.counters["cs_ns"] = std::chrono::duration<double, std::nano>(lockTime).count() / rounds;
    state.counters["mutex_ns"] = std::chrono::duration<double, std::nano>(mutexTime).count() / rounds;
    state.counters["ratio"] = static_cast<double>(lockTime.count()) / static_cast<double>(mutexTime.count());
}
BENCHMARK(BM_CriticalSectionInterleaved);

} // namespace
