/*
 * Builds the class objects, enters them in the factory and serves their instances' memory.
 * Construction registers a class, Create goes through its stored creator, and IsDerivedFrom
 * follows the parent links. Allocating and freeing must name the same heap.
 */
#include "foundation/core/Rtti.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "foundation/core/SysFunc.h"
#include "foundation/memory/Memory.h"

namespace Core {

Rtti::Rtti(const char* className, Util::FourCC fourCC, Creator creator, const Rtti* parentClass,
           uint32_t instanceSizeBytes)
    : _parent(parentClass), _fourCC(fourCC), _creator(creator), _instanceSize(instanceSizeBytes) {
    SysFunc::Setup();
    _name = className;
    Factory* factory = Factory::Instance();
    // CORVANE_REGISTER_CLASS may have registered this object before its constructor ran; the test
    // avoids a second entry.
    if (!factory->ClassExists(fourCC)) {
        factory->Register(this, _name, fourCC);
    }
}

RefCounted* Rtti::Create() const {
    if (_creator == nullptr) {
        Core::Error("Rtti::Create(): Trying to create instance of abstract class '%s'!", _name.AsCharPtr());
    }
    return _creator();
}

bool Rtti::IsDerivedFrom(const Rtti& other) const {
    // Compares addresses, not names or codes, and starts at the class itself.
    for (const Rtti* rtti = this; rtti != nullptr; rtti = rtti->_parent) {
        if (rtti == &other) {
            return true;
        }
    }
    return false;
}

void* Rtti::AllocInstanceMemory() const {
    return Memory::Alloc(Memory::ObjectHeap, _instanceSize);
}

void* Rtti::AllocInstanceMemory(size_t sizeBytes) const {
    // The larger size wins: with an instance size of 64, a request for 96 gets 96 and one for 40
    // gets 64.
    return Memory::Alloc(Memory::ObjectHeap, sizeBytes > _instanceSize ? sizeBytes : _instanceSize);
}

void Rtti::FreeInstanceMemory(void* pointer) {
    Memory::Free(Memory::ObjectHeap, pointer);
}

} // namespace Core
