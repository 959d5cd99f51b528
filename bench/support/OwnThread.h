#pragma once

#include <thread>
#include <utility>

namespace Bench {

// Runs the work on a thread of its own and waits for it. The engine's
// servers are singletons of the thread that makes them: servers made there
// neither take the place of those another benchmark of the binary keeps on
// the main thread (the graphics world lives to the end of the process) nor
// find them, so the work measures the same whether its benchmark runs alone
// or after others. The benchmark's state loop may run inside; the main thread
// only waits meanwhile.
template <class WORK>
void OnOwnThread(WORK&& work) {
    std::thread worker(std::forward<WORK>(work));
    worker.join();
}

} // namespace Bench
