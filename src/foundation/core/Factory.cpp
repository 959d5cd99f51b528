/*
 * Maps class names and codes to their class objects and creates instances from them. Register
 * files one Rtti pointer in both tables, the lookups return it or null, and Create turns a null
 * into a fatal error before asking the class object for an instance. The tables do not own the
 * class objects.
 */
#include "foundation/core/Factory.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Rtti.h"

namespace Core {

namespace {

// A plain pointer, constant-initialised: classes register during static
// initialisation in any module order.
constinit Factory* instance = nullptr;

} // namespace

Factory::Factory() : _nameTable(kNumNameBuckets) {}

Factory::~Factory() {
    _nameTable.Clear();
    _fourCCTable.Clear();
}

Factory* Factory::Instance() {
    if (instance == nullptr) {
        instance = new Factory();
    }
    return instance;
}

void Factory::Destroy() {
    // Deleting null is harmless, so this may run without a factory. A later Instance call would
    // start a new one with empty tables.
    delete instance;
    instance = nullptr;
}

bool Factory::HasInstance() {
    return instance != nullptr;
}

void Factory::Register(const Rtti* rtti, const Util::String& className, Util::FourCC fourCC) {
    if (ClassExists(className)) {
        Core::Error("Class name '%s' has already been registered!", className.AsCharPtr());
    }
    // Both keys are checked before either table changes, so a clash is reported with neither entry
    // added.
    if (ClassExists(fourCC)) {
        // Four characters and the terminating zero that %s relies on.
        char code[5];
        fourCC.AsChars(code);
        Core::Error("Class fourcc '%s' (name: %s) has already been registered!", code, className.AsCharPtr());
    }
    _nameTable.Add(className, rtti);
    _fourCCTable.Add(fourCC, rtti);
}

bool Factory::ClassExists(const Util::String& className) const {
    return _nameTable.Contains(className);
}

bool Factory::ClassExists(Util::FourCC fourCC) const {
    return _fourCCTable.Contains(fourCC);
}

const Rtti* Factory::GetClassRtti(const Util::String& className) const {
    // Indexes the table only after the key is known to be there.
    return ClassExists(className) ? _nameTable[className] : nullptr;
}

const Rtti* Factory::GetClassRtti(Util::FourCC fourCC) const {
    return ClassExists(fourCC) ? _fourCCTable[fourCC] : nullptr;
}

RefCounted* Factory::Create(const Util::String& className) const {
    const Rtti* rtti = GetClassRtti(className);
    if (rtti == nullptr) {
        Core::Error("Factory::Create('%s'): unknown class name!", className.AsCharPtr());
    }
    // Core::Error does not return, so the pointer is not null here.
    return rtti->Create();
}

RefCounted* Factory::Create(Util::FourCC fourCC) const {
    const Rtti* rtti = GetClassRtti(fourCC);
    if (rtti == nullptr) {
        char code[5];
        fourCC.AsChars(code);
        Core::Error("Factory::Create('%s'): unknown class FourCC code!", code);
    }
    return rtti->Create();
}

} // namespace Core
