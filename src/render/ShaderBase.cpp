/*
 * Creates shader instances and lists them until they are discarded. The list holds a reference to
 * each, so an instance lives on without other holders until DiscardShaderInstance drops it.
 */
#include "render/ShaderBase.h"

#include "render/Shader.h"
#include "render/ShaderInstance.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderBase, "SHDB", Resources::Resource);

ShaderBase::ShaderBase() = default;

ShaderBase::~ShaderBase() = default;

Ptr<CoreGraphics::ShaderInstance> ShaderBase::CreateShaderInstance() {
    Ptr<CoreGraphics::ShaderInstance> instance = CoreGraphics::ShaderInstance::Create();
    // The cast is unchecked: it needs this object to be a CoreGraphics::Shader, not a bare
    // ShaderBase.
    instance->Setup(Ptr<CoreGraphics::Shader>(static_cast<CoreGraphics::Shader*>(this)));
    _instances.Append(instance);
    return instance;
}

void ShaderBase::DiscardShaderInstance(const Ptr<CoreGraphics::ShaderInstance>& instance) {
    // Cleanup comes first and does not depend on the instance being found in the list below.
    instance->Cleanup();
    for (int i = 0; i < _instances.Size(); ++i) {
        if (_instances[i] == instance) {
            _instances.EraseIndex(i);
            return;
        }
    }
}

} // namespace Base
