/*
 * Replaces the function behind the platform clock with one that returns a static number, which
 * moves only through AdvanceSeconds. The number carries on from one instance to the next.
 */
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace TimingTest {

// Puts the performance counter under the test's control for one scope.
class FakeCounter {
public:
    FakeCounter() { _previous = Platform::Clock::SetCounter(&Read); }
    ~FakeCounter() { Platform::Clock::SetCounter(_previous); }
    FakeCounter(const FakeCounter&) = delete;
    FakeCounter& operator=(const FakeCounter&) = delete;

    void AdvanceSeconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest count, which holds for steps that are
        // not negative.
        Now() += static_cast<int64_t>(seconds * static_cast<double>(Platform::Clock::PerformanceFrequency()) + 0.5);
    }

private:
    static int64_t& Now() {
        static int64_t now = 1000000000000;
        return now;
    }
    static int64_t Read() { return Now(); }

    Platform::Clock::Counter _previous;
};

} // namespace TimingTest
