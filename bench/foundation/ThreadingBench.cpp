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

void BM_CriticalSectionEnterLeave(benchmark::State& state) {
    EnsureMultiThreaded();
    Core::CriticalSection lock;
    for (auto _ : state) {
        lock.Enter();
        benchmark::ClobberMemory();
        lock.Leave();
    }
}
BENCHMARK(BM_CriticalSectionEnterLeave);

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

void BM_StdMutexLockUnlock(benchmark::State& state) {
    EnsureMultiThreaded();
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        benchmark::ClobberMemory();
        mutex.unlock();
    }
}
BENCHMARK(BM_StdMutexLockUnlock);

// Both loops timed side by side in each round, so that the ratio sees the
// same machine state: critical section time / std::mutex time, uncontended.
void BM_CriticalSectionToStdMutexRatio(benchmark::State& state) {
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
BENCHMARK(BM_CriticalSectionToStdMutexRatio);

} // namespace
