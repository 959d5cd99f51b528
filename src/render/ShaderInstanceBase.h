#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/StringAtom.h"
#include "render/ShaderFeature.h"

namespace CoreGraphics {
class Shader;
class ShaderVariable;
class ShaderVariation;
} // namespace CoreGraphics

namespace Base {

// What drawing code holds of a shader: its variables by semantic, its
// variations by feature mask (ascending, unsigned) and the active one. Made
// and discarded through its shader; valid in between. Main thread only.
class ShaderInstanceBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::ShaderInstanceBase);

public:
    ShaderInstanceBase();

    // Run by the shader only.
    virtual void Setup(const Ptr<CoreGraphics::Shader>& shader);
    virtual void Cleanup();

    bool IsValid() const { return _shader.IsValid(); }
    // Has the shader drop this instance; only for a valid one.
    void Discard();
    // Null, with a warning naming shader and semantic, when no parameter
    // carries the semantic; of several, the first.
    Ptr<CoreGraphics::ShaderVariable> GetVariableBySemantic(const Util::StringAtom& semantic) const;

    const Ptr<CoreGraphics::Shader>& GetShader() const { return _shader; }
    const Util::Dictionary<Util::StringAtom, Ptr<CoreGraphics::ShaderVariable>>& GetVariables() const { return _variables; }
    const Util::Dictionary<CoreGraphics::ShaderFeature::Mask, Ptr<CoreGraphics::ShaderVariation>>& GetVariations() const {
        return _variations;
    }
    const Ptr<CoreGraphics::ShaderVariation>& GetActiveVariation() const { return _activeVariation; }

protected:
    ~ShaderInstanceBase() override;

    Util::Dictionary<Util::StringAtom, Ptr<CoreGraphics::ShaderVariable>> _variables;
    Util::Dictionary<CoreGraphics::ShaderFeature::Mask, Ptr<CoreGraphics::ShaderVariation>> _variations;
    Ptr<CoreGraphics::ShaderVariation> _activeVariation;

private:
    Ptr<CoreGraphics::Shader> _shader;
};

} // namespace Base
