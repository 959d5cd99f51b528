#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "render/Resource.h"

namespace CoreGraphics {
class ShaderInstance;
}

namespace Base {

// A shader resource: it makes the instances through which it is drawn and
// lists those not yet discarded, in creation order.
class ShaderBase : public Resources::Resource {
    CORVANE_DECLARE_CLASS(Base::ShaderBase);

public:
    ShaderBase();

    Ptr<CoreGraphics::ShaderInstance> CreateShaderInstance();
    // Cleans the instance up and drops it; the others keep their order.
    void DiscardShaderInstance(const Ptr<CoreGraphics::ShaderInstance>& instance);
    const Util::Array<Ptr<CoreGraphics::ShaderInstance>>& GetShaderInstances() const { return _instances; }

protected:
    ~ShaderBase() override;

private:
    Util::Array<Ptr<CoreGraphics::ShaderInstance>> _instances;
};

} // namespace Base
