#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Array.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/KeyValuePair.h"
#include "foundation/util/String.h"
#include "io/Assign.h"
#include "io/URI.h"

#include <atomic>

namespace IO {

// The assigns of the process: "export:texts" becomes "root:export/texts",
// then "home:export/texts", then "file:///<data root>/export/texts". One
// registry per process, created by the first IO server and shared by the
// others; every operation takes the registry's own lock, so any thread may
// call it. Names are case-sensitive.
class AssignRegistry : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::AssignRegistry);

public:
    static constexpr int kNumBuckets = 128;
    // No table of the engine chains more than a handful of assigns; a longer
    // chain is one that loops.
    static constexpr int kMaxReplacements = 64;

    AssignRegistry();

    // The process's registry, or null.
    static AssignRegistry* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Sets the system assigns, then the project assigns. "root" is the calling
    // thread's core server's root directory, "home:" when it has none.
    void Setup();
    void Discard();
    bool IsValid() const { return _isValid; }

    // Replaces an assign of the same name.
    void SetAssign(const Assign& assign);
    bool HasAssign(const Util::String& name) const;
    // The path of the assign; empty for a name that is not set.
    Util::String GetAssign(const Util::String& name) const;
    void ClearAssign(const Util::String& name);
    // Bucket by bucket, each bucket in name order.
    Util::Array<Assign> GetAllAssigns() const;

    // Replaces the leading assign again and again until the text starts with
    // no set assign, then turns backslashes into "/" and drops trailing "/".
    // A colon at index 0 or 1 (a drive letter) is never an assign. A chain
    // that does not end within kMaxReplacements is fatal.
    Util::String ResolveAssignsInString(const Util::String& text) const;
    URI ResolveAssigns(const URI& uri) const;

protected:
    ~AssignRegistry() override;

private:
    using Bucket = Util::Array<Util::KeyValuePair<Util::String, Util::String>>;

    void SetupSystemAssigns();
    void SetupProjectAssigns();
    Bucket& BucketOf(const Util::String& name);
    const Bucket& BucketOf(const Util::String& name) const;
    // The path of a set assign, or null; the caller holds the lock.
    const Util::String* FindPath(const Util::String& name) const;

    static std::atomic<AssignRegistry*> _instance;

    bool _isValid = false;
    mutable Core::CriticalSection _critSect;
    Util::FixedArray<Bucket> _assignTable;
};

} // namespace IO
