#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/StringAtom.h"
#include "render/ShaderFeature.h"

namespace Base {

// One technique of an effect: its name and the feature mask it stands for.
class ShaderVariationBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::ShaderVariationBase);

public:
    ShaderVariationBase();

    const Util::StringAtom& GetName() const { return _name; }
    CoreGraphics::ShaderFeature::Mask GetFeatureMask() const { return _featureMask; }

protected:
    ~ShaderVariationBase() override;
    void SetName(const Util::StringAtom& name) { _name = name; }
    void SetFeatureMask(CoreGraphics::ShaderFeature::Mask mask) { _featureMask = mask; }

private:
    Util::StringAtom _name;
    CoreGraphics::ShaderFeature::Mask _featureMask = 0;
};

} // namespace Base
