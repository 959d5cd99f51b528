#include "app/ShotWriter.h"

#include "platform/gfx/ImageCodec.h"

namespace App {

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
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_spare.empty()) {
            buffer = std::move(_spare.back());
            _spare.pop_back();
        }
    }
    buffer.resize(sizeBytes);
    return buffer;
}

void ShotWriter::Reserve(size_t sizeBytes) {
    std::vector<uint8_t> buffer(sizeBytes);
    std::lock_guard<std::mutex> lock(_mutex);
    _spare.push_back(std::move(buffer));
}

void ShotWriter::Write(const std::string& path, std::vector<uint8_t> pixels, uint32_t width, uint32_t height) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(Shot{path, std::move(pixels), width, height});
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _changed.notify_all();
}

std::vector<std::string> ShotWriter::Finish() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return _queue.empty() && !_busy; });
    std::vector<std::string> failed;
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
        _busy = true;
        lock.unlock();
        const bool written = Platform::Gfx::ImageCodec::WritePngFile(shot.path, shot.pixels.data(), shot.width, shot.height);
        lock.lock();
        if (!written) {
            _failed.push_back(shot.path);
        }
        if (_spare.size() < 2) {
            _spare.push_back(std::move(shot.pixels));
        }
        _busy = false;
        _changed.notify_all();
    }
}

} // namespace App
