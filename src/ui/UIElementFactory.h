#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/HashTable.h"
#include "foundation/util/String.h"

namespace Core {
class Rtti;
}
class Element;

// The UI element registry: the classes that layout files may name, by class
// name. Filled by the element classes at start-up (and again by
// RegisterElementClasses after a Destroy); the layout parser creates
// elements through it.
class UIElementFactory {
public:
    // Made on first use; the same object until Destroy.
    static UIElementFactory* Instance();
    // Empties the registry and deletes it; the next Instance makes a new, empty one.
    static void Destroy();

    // Enters every element class into the registry: run at start-up by the
    // classes themselves, and by every UIManager::Open, since its Close
    // destroys the registry.
    static void RegisterElementClasses();

    // Enters the class under the name; a name already present keeps its class.
    void Register(const Core::Rtti* rtti, const Util::String& className);
    bool ClassExists(const Util::String& className) const;
    // Null for a name that is not registered.
    const Core::Rtti* GetClassRtti(const Util::String& className) const;
    // A new element of the registered class. An unknown name, or a class that
    // is no element, is fatal: callers check with ClassExists and GetClassRtti.
    Ptr<Element> Create(const Util::String& className) const;

private:
    static constexpr int kBucketCount = 64;

    UIElementFactory();

    Util::HashTable<Util::String, const Core::Rtti*> _classes;
};
