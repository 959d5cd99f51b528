#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "ui/UIParticleImage.h"

class MagicParticle;
namespace CoreGraphics {
class ShaderInstance;
}

namespace Magic {

// The particle server: the two particle shaders, one template particle per
// effect name read once from "particles:" + name + ".mpt", and a copy of it
// for every particle record the draw list shows. Main thread only.
class MagicServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Magic::MagicServer);
    CORVANE_DECLARE_SINGLETON(MagicServer)

public:
    static constexpr const char* kNormalShader = "shd:w2dparticle_norm";
    static constexpr const char* kIntenseShader = "shd:w2dparticle_intense";

    MagicServer();

    // Takes the two shader instances from the shader server when one is open.
    void Open();
    // Unloads every template and gives the shader instances back.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // A new copy of the named effect with the record's loop and position
    // modes and image (words 2 to 4 reach the engine). The first request of a
    // name loads its file; a file that fails to load is fatal. Null, with a
    // console line, when the effect has no emitter.
    Ptr<MagicParticle> CreateParticle(const Util::String& name, bool loop, bool positionMode,
                                      const UIParticleImage& image);
    // Keeps a loaded template under its effect name, replacing none.
    void AddParticle(const Util::String& name, const Ptr<MagicParticle>& particle);
    bool HasParticle(const Util::String& name) const { return _particles.Contains(name); }

    const Ptr<CoreGraphics::ShaderInstance>& GetNormalShader() const { return _normalShader; }
    const Ptr<CoreGraphics::ShaderInstance>& GetIntenseShader() const { return _intenseShader; }
    // The renderer passes device loss and reset on to both shader instances.
    void OnLostDevice();
    void OnResetDevice();

protected:
    ~MagicServer() override;

private:
    Ptr<CoreGraphics::ShaderInstance> _normalShader;
    Ptr<CoreGraphics::ShaderInstance> _intenseShader;
    Util::Dictionary<Util::String, Ptr<MagicParticle>> _particles;
    bool _isOpen = false;
};

} // namespace Magic

CORVANE_REGISTER_CLASS(Magic::MagicServer);
