/*
 * Hands pictures to one worker thread and recycles their pixel buffers. A buffer goes from
 * TakeBuffer to the caller, through Write into the queue, and from Run back to the spares. One
 * mutex guards the queue, flags, spares and failures, and one condition variable serves all waits,
 * so each wait tests its own predicate.
 */
#include "app/ShotWriter.h"

#include "platform/gfx/ImageCodec.h"

#include <cerrno>
#include <system_error>

namespace App {

// The flag is set under the lock so the worker cannot miss it between its test and its sleep. Run
// empties the queue before it returns.
ShotWriter::~ShotWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::vector<uint8_t> ShotWriter::TakeBuffer(size_t sizeBytes) {
    std::vector<uint8_t> buffer;
    {
        // A new buffer's zero fill of the whole picture cost a shot's frame
        // more than the copy; waiting for a written shot's costs it no work.
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return !_spare.empty() || (_queue.empty() && !_busy); });
        if (!_spare.empty()) {
            buffer = std::move(_spare.back());
            _spare.pop_back();
        }
    }
    // Recycled buffers still hold old pixels; only growth is zero-filled, so the caller must
    // overwrite everything.
    buffer.resize(sizeBytes);
    return buffer;
}

void ShotWriter::Reserve(size_t sizeBytes) {
    std::vector<std::vector<uint8_t>> ahead;
    // Allocated before locking, so the worker is not held up by the fill.
    ahead.emplace_back(sizeBytes);
    ahead.emplace_back(sizeBytes);
    std::lock_guard<std::mutex> lock(_mutex);
    _spare = std::move(ahead);
}

void ShotWriter::Write(const std::string& path, const std::string& origin, std::vector<uint8_t> pixels,
                       uint32_t width, uint32_t height) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(Shot{path, origin, std::move(pixels), width, height});
        // The thread starts with the first shot; a run without shots has none.
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _changed.notify_all();
}

std::vector<ShotWriter::Failure> ShotWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Failure> failed;
    failed.swap(_failed);
    return failed;
}

std::vector<ShotWriter::Failure> ShotWriter::Finish() {
    std::unique_lock<std::mutex> lock(_mutex);
    // The shot being written has already left the queue, so an empty queue alone is not enough.
    _changed.wait(lock, [this] { return _queue.empty() && !_busy; });
    std::vector<Failure> failed;
    failed.swap(_failed);
    return failed;
}

void ShotWriter::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return !_queue.empty() || _stopping; });
        if (_queue.empty()) {
            return;  // stopping, with nothing left to write
        }
        Shot shot = std::move(_queue.front());
        _queue.pop_front();
        // Set before unlocking, or a waiter could see an empty queue and take the work as done.
        _busy = true;
        lock.unlock();
        // Cleared so that an older error is not reported as this shot's reason.
        errno = 0;
        const bool written = Platform::Gfx::ImageCodec::WritePngFile(shot.path, shot.pixels.data(), shot.width, shot.height);
        // The file calls leave their reason; a picture that cannot be encoded leaves none.
        const std::string reason = written ? std::string()
                                   : errno != 0 ? std::generic_category().message(errno)
                                                : std::string("cannot encode the picture");
        lock.lock();
        if (!written) {
            _failed.push_back(Failure{shot.path, shot.origin, reason});
        }
        _spare.push_back(std::move(shot.pixels));
        _busy = false;
        _changed.notify_all();
    }
}

} // namespace App
