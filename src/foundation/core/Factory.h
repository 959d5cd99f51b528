#pragma once

#include "foundation/util/Dictionary.h"
#include "foundation/util/FourCC.h"
#include "foundation/util/HashTable.h"
#include "foundation/util/String.h"

namespace Core {

class RefCounted;
class Rtti;

// The registry of every class object by name and by code. Process-wide,
// created on first use; registration runs during static initialisation on one
// thread, afterwards the factory is only read.
class Factory {
public:
    static constexpr int kNumNameBuckets = 512;

    static Factory* Instance();
    // Clears both tables and frees the factory (process exit).
    static void Destroy();
    static bool HasInstance();

    // Files the class object under its name and code. A name or a code that is
    // taken already is fatal.
    void Register(const Rtti* rtti, const Util::String& className, Util::FourCC fourCC);
    bool ClassExists(const Util::String& className) const;
    bool ClassExists(Util::FourCC fourCC) const;
    // The class object filed under the name or code, or null.
    const Rtti* GetClassRtti(const Util::String& className) const;
    const Rtti* GetClassRtti(Util::FourCC fourCC) const;

    // A new instance (reference count 0) of the class; an unknown class is fatal.
    RefCounted* Create(const Util::String& className) const;
    RefCounted* Create(Util::FourCC fourCC) const;

private:
    Factory();
    ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Util::HashTable<Util::String, const Rtti*> _nameTable;
    Util::Dictionary<Util::FourCC, const Rtti*> _fourCCTable;
};

} // namespace Core
