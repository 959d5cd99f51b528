#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "render/ShaderFeature.h"

namespace CoreGraphics {
class Shader;
class ShaderInstance;
} // namespace CoreGraphics

namespace Base {

// Loads every shader listed in "shd:shaders.dic" when it opens, keeps them by
// resource id and hands out instances of them. Holds the feature table.
class ShaderServerBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::ShaderServerBase);
    CORVANE_DECLARE_SINGLETON(ShaderServerBase)

public:
    static constexpr const char* kDictionary = "shd:shaders.dic";

    ShaderServerBase();

    bool IsOpen() const { return _isOpen; }
    // An id that is not listed is fatal; of a line listed twice, the first shader.
    Ptr<CoreGraphics::ShaderInstance> CreateShaderInstance(const Util::String& resourceId);
    // Every loaded shader by resource id; a line listed twice is there twice.
    const Util::Dictionary<Util::String, Ptr<CoreGraphics::Shader>>& GetShaders() const { return _shaders; }
    const Ptr<CoreGraphics::ShaderInstance>& GetSharedShaderInstance() const { return _sharedShaderInstance; }
    CoreGraphics::ShaderFeature& GetShaderFeature() { return _featureTable; }

protected:
    ~ShaderServerBase() override;

    // Every failure is fatal, naming the dictionary or the line.
    bool Open();
    void Close();

private:
    CoreGraphics::ShaderFeature _featureTable;
    Util::Dictionary<Util::String, Ptr<CoreGraphics::Shader>> _shaders;
    Ptr<CoreGraphics::ShaderInstance> _sharedShaderInstance;
    bool _isOpen = false;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::ShaderServerBase);
