#pragma once

#include "render/Resource.h"

#include <cstdint>

namespace Base {

// The base of the graphics resources: usage (0, 1 or 2, a Direct3D pool and
// usage through the type conversions) and access, both 0 until a loader
// sets them.
class ResourceBase : public Resources::Resource {
    CORVANE_DECLARE_CLASS(Base::ResourceBase);

public:
    ResourceBase();

    void SetUsage(uint32_t usage) { _usage = usage; }
    uint32_t GetUsage() const { return _usage; }
    void SetAccess(uint32_t access) { _access = access; }
    uint32_t GetAccess() const { return _access; }

protected:
    ~ResourceBase() override;

private:
    uint32_t _usage = 0;
    uint32_t _access = 0;
};

} // namespace Base
