#pragma once

#include <chrono>
#include <thread>

namespace TestSupport {

// Checks the condition over and over until it holds; false when the limit
// passes first. For what another thread or the system brings about without an
// event to wait on: a fault then shows as a failed wait, never as a hang or a
// guessed sleep. The limit is generous: sanitised builds on a busy machine
// can take seconds for what normally takes milliseconds.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

} // namespace TestSupport
