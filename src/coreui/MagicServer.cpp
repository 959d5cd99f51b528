#include "coreui/MagicServer.h"

#include "coreui/MagicParticle.h"
#include "foundation/core/Debug.h"

namespace Magic {

CORVANE_IMPLEMENT_CLASS(Magic::MagicServer, "MSRV", Core::RefCounted);

MagicServer::MagicServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MagicServer::~MagicServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void MagicServer::Close() {
    for (int i = 0; i < _particles.Size(); ++i) {
        _particles.ValueAtIndex(i)->Unload();
    }
    _particles.Clear();
    _isOpen = false;
}

Ptr<MagicParticle> MagicServer::CreateParticle(const Util::String& name, bool loop, bool positionMode,
                                               const UIParticleImage& image) {
    int index = _particles.FindIndex(name);
    if (index == -1) {
        return nullptr;
    }
    const Ptr<MagicParticle>& templ = _particles.ValueAtIndex(index);
    templ->SetPositionMode(positionMode);
    templ->SetLoop(loop);
    templ->ChangeImage(image.width, image.height, reinterpret_cast<intptr_t>(image.pixels.get()), image.count);
    Ptr<MagicParticle> copy = templ->Duplicate();
    if (!copy.IsValid()) {
        Core::Printf("Can't load particle: %s", name.AsCharPtr());
    }
    return copy;
}

void MagicServer::AddParticle(const Util::String& name, const Ptr<MagicParticle>& particle) {
    if (!_particles.Contains(name)) {
        _particles.Add(name, particle);
    }
}

} // namespace Magic
