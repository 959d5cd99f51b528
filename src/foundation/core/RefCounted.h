#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RttiMacros.h"

#include <atomic>
#include <cstdint>

namespace Core {

// The root of the class tree. A new object has a count of 0 until a Ptr takes
// it; the release that brings the count to 0 deletes the object on the
// releasing thread. The count changes atomically, so Ptrs to one object may
// be copied and dropped on several threads.
class RefCounted {
    CORVANE_DECLARE_CLASS(Core::RefCounted);

public:
    RefCounted() = default;
    // A copy is a new object: it starts uncounted, and assigning keeps the count.
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }

    void AddRef() { _refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    int GetRefCount() const { return _refCount.load(std::memory_order_relaxed); }

    bool IsInstanceOf(const Rtti& rtti) const { return GetRtti() == &rtti; }
    bool IsA(const Rtti& rtti) const { return GetRtti()->IsDerivedFrom(rtti); }
    const Util::String& GetClassName() const { return GetRtti()->GetName(); }
    Util::FourCC GetClassFourCC() const { return GetRtti()->GetFourCC(); }

protected:
    // Objects go through Release, never a plain delete from outside.
    virtual ~RefCounted();

private:
    std::atomic<int32_t> _refCount{0};
};

} // namespace Core

CORVANE_REGISTER_CLASS(Core::RefCounted);
