#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Rtti.h"
#include "foundation/threading/CriticalSection.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

#include <atomic>

namespace IO {

// Which stream class serves a URI scheme ("file", "zip"). One registry per
// process, created by the first IO server and shared by the others; every
// operation takes the registry's own lock. Schemes are case-sensitive.
class SchemeRegistry : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::SchemeRegistry);

public:
    SchemeRegistry();

    // The process's registry, or null.
    static SchemeRegistry* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Registers "file" for IO::FileStream.
    void Setup();
    void Discard();
    bool IsValid() const;

    // Replaces an earlier registration of the scheme. The class must derive
    // from IO::Stream.
    void RegisterUriScheme(const Util::String& scheme, const Core::Rtti* streamClass);
    void UnregisterUriScheme(const Util::String& scheme);
    bool IsUriSchemeRegistered(const Util::String& scheme) const;
    // Null for a scheme that is not registered.
    const Core::Rtti* GetStreamClassByUriScheme(const Util::String& scheme) const;
    // In scheme order.
    Util::Array<Util::String> GetRegisteredUriSchemes() const;

protected:
    ~SchemeRegistry() override;

private:
    static std::atomic<SchemeRegistry*> _instance;

    mutable Core::CriticalSection _critSect;
    Util::Dictionary<Util::String, const Core::Rtti*> _schemeTable;
    bool _isValid = false;
};

} // namespace IO
