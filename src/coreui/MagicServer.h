#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "ui/UIParticleImage.h"

class MagicParticle;

namespace Magic {

// The particle server: one template particle per effect name, and a copy of
// it for every particle record the draw list shows. Main thread only.
class MagicServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Magic::MagicServer);
    CORVANE_DECLARE_SINGLETON(MagicServer)

public:
    MagicServer();

    void Open() { _isOpen = true; }
    // Unloads every template.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // A new copy of the named effect with the record's loop and position
    // modes and image; null when the effect has no emitter. Templates come
    // from the particle files once they are read; until then a name without
    // a template answers null.
    Ptr<MagicParticle> CreateParticle(const Util::String& name, bool loop, bool positionMode,
                                      const UIParticleImage& image);
    // Keeps a loaded template under its effect name, replacing none.
    void AddParticle(const Util::String& name, const Ptr<MagicParticle>& particle);
    bool HasParticle(const Util::String& name) const { return _particles.Contains(name); }

protected:
    ~MagicServer() override;

private:
    Util::Dictionary<Util::String, Ptr<MagicParticle>> _particles;
    bool _isOpen = false;
};

} // namespace Magic

CORVANE_REGISTER_CLASS(Magic::MagicServer);
