#pragma once

#include "foundation/util/FourCC.h"
#include "foundation/util/String.h"

#include <cstddef>
#include <cstdint>

namespace Core {

class RefCounted;

// The class object: one static instance per registered class, carrying its
// name with namespace, its code, its parent, how to create an instance and
// the instance size. Instances get their memory through it (Object heap).
class Rtti {
public:
    using Creator = RefCounted* (*)();

    // Runs process setup and registers the class with the factory unless a
    // class with the same code is registered already (then it stays
    // unregistered, silently). creator is null for a class that cannot be
    // instantiated.
    Rtti(const char* className, Util::FourCC fourCC, Creator creator, const Rtti* parentClass,
         uint32_t instanceSizeBytes);
    Rtti(const Rtti&) = delete;
    Rtti& operator=(const Rtti&) = delete;

    // A new instance (reference count 0); a class without creator is fatal.
    RefCounted* Create() const;
    // True for this class and each of its ancestors.
    bool IsDerivedFrom(const Rtti& other) const;

    // A block of the instance size on the Object heap.
    void* AllocInstanceMemory() const;
    // A block for an object of sizeBytes: a subclass that does not register
    // itself is bigger than the class whose allocator it inherits.
    void* AllocInstanceMemory(size_t sizeBytes) const;
    static void FreeInstanceMemory(void* pointer);

    const Util::String& GetName() const { return _name; }
    Util::FourCC GetFourCC() const { return _fourCC; }
    const Rtti* GetParent() const { return _parent; }
    Creator GetCreator() const { return _creator; }
    uint32_t GetInstanceSize() const { return _instanceSize; }

    bool operator==(const Rtti& other) const { return this == &other; }
    bool operator!=(const Rtti& other) const { return this != &other; }

private:
    Util::String _name;
    const Rtti* _parent;
    Util::FourCC _fourCC;
    Creator _creator;
    uint32_t _instanceSize;
};

} // namespace Core
