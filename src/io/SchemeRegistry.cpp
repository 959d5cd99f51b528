/*
 * Keeps the table from URI scheme to stream class behind one lock. The constructor publishes the
 * object through the static pointer, but the table holds "file" only after Setup. Lookups hand out
 * the class's Rtti, from which a caller can tell what stream serves a scheme.
 */
#include "io/SchemeRegistry.h"

#include "foundation/core/Debug.h"
#include "io/FileStream.h"
#include "io/ScopedLock.h"
#include "io/Stream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::SchemeRegistry, "SCRG", Core::RefCounted);

// Constant initialisation makes Instance() return null, not garbage, even to code that runs during
// static start-up.
constinit std::atomic<SchemeRegistry*> SchemeRegistry::_instance{nullptr};

SchemeRegistry::SchemeRegistry() {
    _instance.store(this, std::memory_order_release);
}

SchemeRegistry::~SchemeRegistry() {
    if (IsValid()) {
        Discard();
    }
    _instance.store(nullptr, std::memory_order_release);
}

void SchemeRegistry::Setup() {
    ScopedLock lock(_critSect);
    _isValid = true;
    // Takes the lock a second time on this thread, which works because the section is recursive.
    RegisterUriScheme("file", &FileStream::RTTI);
}

void SchemeRegistry::Discard() {
    ScopedLock lock(_critSect);
    _isValid = false;
    _schemeTable.Clear();
}

bool SchemeRegistry::IsValid() const {
    ScopedLock lock(_critSect);
    return _isValid;
}

void SchemeRegistry::RegisterUriScheme(const Util::String& scheme, const Core::Rtti* streamClass) {
    CORVANE_ASSERT(streamClass != nullptr && streamClass->IsDerivedFrom(Stream::RTTI));
    ScopedLock lock(_critSect);
    // The old entry goes first, so a scheme has one entry at most. The lock spans both steps, so
    // no other thread finds the scheme missing in between.
    UnregisterUriScheme(scheme);
    _schemeTable.Add(scheme, streamClass);
}

void SchemeRegistry::UnregisterUriScheme(const Util::String& scheme) {
    ScopedLock lock(_critSect);
    const int index = _schemeTable.FindIndex(scheme);
    if (index >= 0) {
        _schemeTable.EraseAtIndex(index);
    }
}

bool SchemeRegistry::IsUriSchemeRegistered(const Util::String& scheme) const {
    ScopedLock lock(_critSect);
    return _schemeTable.Contains(scheme);
}

const Core::Rtti* SchemeRegistry::GetStreamClassByUriScheme(const Util::String& scheme) const {
    ScopedLock lock(_critSect);
    const int index = _schemeTable.FindIndex(scheme);
    return index >= 0 ? _schemeTable.ValueAtIndex(index) : nullptr;
}

Util::Array<Util::String> SchemeRegistry::GetRegisteredUriSchemes() const {
    ScopedLock lock(_critSect);
    // The keys are returned by value, so the caller can walk them without the lock.
    return _schemeTable.KeysAsArray();
}

} // namespace IO
