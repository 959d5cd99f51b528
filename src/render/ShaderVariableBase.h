#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/StringAtom.h"

namespace Base {

// One parameter of an effect, found by its semantic.
class ShaderVariableBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::ShaderVariableBase);

public:
    ShaderVariableBase();

    // Empty when the parameter has none.
    const Util::StringAtom& GetSemantic() const { return _semantic; }

protected:
    ~ShaderVariableBase() override;
    void SetSemantic(const Util::StringAtom& semantic) { _semantic = semantic; }

private:
    Util::StringAtom _semantic;
};

} // namespace Base
