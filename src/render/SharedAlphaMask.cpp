/*
 * Passes one decoded gray image from the load that makes it to others, through a process-wide
 * registry of weak references. The load calls Announce and later Finish or Withdraw; others call
 * Find and then Await, which blocks until the decode has ended or the limit passes. The registry
 * keeps no mask alive, so an announcement lasts only as long as someone owns the mask. Each mask
 * has its own lock beside the registry's; where both are held at once, the registry's is taken
 * first.
 */
#include "render/SharedAlphaMask.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Direct3D9 {

namespace {

struct SharedAlphaMaskRegistry {
    // Guards both containers below, but not the state of the masks they point to, which is under
    // each mask's own lock.
    std::mutex mutex;
    // Per path, the announcements in order; the last one alive is found.
    std::unordered_map<std::string, std::vector<std::weak_ptr<SharedAlphaMask>>> announced;
    // Decodes that hold their samples, for ReleaseFinished.
    std::vector<std::weak_ptr<SharedAlphaMask>> holding;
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
    std::vector<std::weak_ptr<SharedAlphaMask>>& masks = registry.announced[path];
    // Sweeping here keeps the list from growing when the same path is loaded again and again.
    std::erase_if(masks, [](const std::weak_ptr<SharedAlphaMask>& announced) { return announced.expired(); });
    masks.push_back(mask);
    return mask;
}

std::shared_ptr<SharedAlphaMask> SharedAlphaMask::Find(const std::string& path) {
    SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.announced.find(path);
    if (found == registry.announced.end()) {
        return nullptr;
    }
    // Newest first: with announcements A and then B, of which B is already destroyed, A is
    // returned.
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
        if (std::shared_ptr<SharedAlphaMask> mask = it->lock()) {
            return mask;
        }
    }
    return nullptr;
}

void SharedAlphaMask::ReleaseFinished() {
    SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::erase_if(registry.holding, [](const std::weak_ptr<SharedAlphaMask>& holding) {
        // The strong reference keeps the mask alive through the call; entries of destroyed masks
        // are dropped as well.
        const std::shared_ptr<SharedAlphaMask> mask = holding.lock();
        return !mask || mask->ReleaseIfFinishedBefore();
    });
}

bool SharedAlphaMask::ReleaseIfFinishedBefore() {
    std::lock_guard<std::mutex> lock(_mutex);
    // The first call after Finish only sets the flag, the next one lets go. If the decode ends
    // between calls 4 and 5, call 5 marks it and call 6 releases the samples.
    if (_doneAtLastRelease) {
        _held.reset();
        return true;
    }
    _doneAtLastRelease = _done;
    return false;
}

void SharedAlphaMask::Finish(std::shared_ptr<const Platform::Gfx::GrayImage> samples) {
    bool holds = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only the first result counts. Withdraw comes here with null even after a completed
        // decode, and must not wipe its samples.
        if (_done) {
            return;
        }
        _done = true;
        _held = std::move(samples);
        // The weak reference outlives _held, so Await can still give out samples that another user
        // keeps after the hold has ended.
        _samples = _held;
        holds = _held != nullptr;
    }
    _finished.notify_all();
    if (!holds) {
        return;
    }
    // Taken after this mask's own lock: ReleaseFinished locks the two the
    // other way round.
    SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Needs a mask owned by a shared_ptr, as Announce makes it; otherwise the entry would be
    // expired from the start.
    registry.holding.push_back(weak_from_this());
}

void SharedAlphaMask::Withdraw() {
    {
        SharedAlphaMaskRegistry& registry = SharedAlphaMasks();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto found = registry.announced.find(_path);
        if (found != registry.announced.end()) {
            // Other announcements of the path stay.
            std::erase_if(found->second, [this](const std::weak_ptr<SharedAlphaMask>& announced) {
                const std::shared_ptr<SharedAlphaMask> mask = announced.lock();
                return !mask || mask.get() == this;
            });
            if (found->second.empty()) {
                registry.announced.erase(found);
            }
        }
    }
    // Called after the registry's lock is let go, so the two locks do not nest. An unfinished
    // decode ends here and wakes its waiters with null; a finished one is unchanged.
    Finish(nullptr);
}

bool SharedAlphaMask::IsFinished() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _done;
}

std::shared_ptr<const Platform::Gfx::GrayImage> SharedAlphaMask::Await(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(_mutex);
    // The predicate is tested before waiting too, so a decode that has already ended returns at
    // once, and spurious wakeups go back to waiting.
    _finished.wait_for(lock, limit, [this] { return _done; });
    return _done ? _samples.lock() : nullptr;
}

} // namespace Direct3D9
