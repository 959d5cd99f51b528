#include "render/SharedAlphaMask.h"

#include <unordered_map>
#include <utility>

namespace Direct3D9 {

namespace {

struct SharedAlphaMaskRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<SharedAlphaMask>> announced;
};

// Never destroyed: a load's last holder may let go on another thread while
// the process ends.
SharedAlphaMaskRegistry& SharedAlphaMasks() {
    static SharedAlphaMaskRegistry* registry = new SharedAlphaMaskRegistry;
    return *registry;
}

} // namespace

SharedAlphaMask::SharedAlphaMask(std::string path) : _path(std::move(path)) {}

SharedAlphaMask::~SharedAlphaMask() = default;

std::shared_ptr<SharedAlphaMask> SharedAlphaMask::Announce(const std::string& path) {
    auto mask = std::make_shared<SharedAlphaMask>(path);
    SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.announced[path] = mask;
    return mask;
}

std::shared_ptr<SharedAlphaMask> SharedAlphaMask::Find(const std::string& path) {
    SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.announced.find(path);
    return found != registry.announced.end() ? found->second.lock() : nullptr;
}

void SharedAlphaMask::Finish(std::shared_ptr<const Platform::Gfx::GrayImage> samples) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_done) {
            return;
        }
        _done = true;
        _samples = std::move(samples);
    }
    _finished.notify_all();
}

void SharedAlphaMask::Withdraw() {
    {
        SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto found = registry.announced.find(_path);
        // A later announcement of the path stays.
        if (found != registry.announced.end()) {
            const std::shared_ptr<SharedAlphaMask> announced = found->second.lock();
            if (!announced || announced.get() == this) {
                registry.announced.erase(found);
            }
        }
    }
    Finish(nullptr);
}

bool SharedAlphaMask::IsFinished() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _done;
}

std::shared_ptr<const Platform::Gfx::GrayImage> SharedAlphaMask::Await(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(_mutex);
    _finished.wait_for(lock, limit, [this] { return _done; });
    return _done ? _samples : nullptr;
}

} // namespace Direct3D9
