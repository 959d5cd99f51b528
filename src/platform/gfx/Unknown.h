#pragma once

#include <atomic>
#include <cstdint>

namespace Platform::Gfx {

// The root of every object the drawing layer hands out. Objects are born with
// one reference, which the creator's caller owns; the last Release deletes.
class Unknown {
public:
    Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

    uint32_t AddRef() { return _references.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() {
        uint32_t left = _references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    uint32_t GetReferenceCount() const { return _references.load(std::memory_order_relaxed); }

protected:
    virtual ~Unknown() = default;

private:
    std::atomic<uint32_t> _references{1};
};

} // namespace Platform::Gfx
