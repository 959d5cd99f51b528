/*
 * Keeps one loaded particle per effect name as a template and hands out duplicates of it, next to
 * two shader instances held from Open to Close. A request loads the template on a miss, writes the
 * caller's settings into it and then duplicates it, so between calls a template holds whatever the
 * latest request left there.
 */
#include "coreui/MagicServer.h"

#include "coreui/MagicParticle.h"
#include "coreui/MagicParticleLoader.h"
#include "foundation/core/Debug.h"
#include "render/Shader.h"
#include "render/ShaderInstance.h"
#include "render/ShaderServerBase.h"

namespace Magic {

CORVANE_IMPLEMENT_CLASS(Magic::MagicServer, "MSRV", Core::RefCounted);

namespace {

// The first check asks whether the pointer is set, the second whether the instance itself still is
// valid. The pointer is taken by reference and ends up null, so a second Close finds nothing to
// discard.
void MagicServerDropShader(Ptr<CoreGraphics::ShaderInstance>& instance) {
    if (!instance.IsValid()) {
        return;
    }
    if (instance->IsValid()) {
        instance->Discard();
    }
    instance = nullptr;
}

} // namespace

MagicServer::MagicServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MagicServer::~MagicServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void MagicServer::Open() {
    _isOpen = true;
    // Without an open shader server the particle server still counts as open, and both shader
    // pointers stay null.
    if (Base::ShaderServerBase* shaders = Base::ShaderServerBase::Instance(); shaders != nullptr && shaders->IsOpen()) {
        _normalShader = shaders->CreateShaderInstance(kNormalShader);
        _intenseShader = shaders->CreateShaderInstance(kIntenseShader);
    }
}

void MagicServer::Close() {
    for (int i = 0; i < _particles.Size(); ++i) {
        _particles.ValueAtIndex(i)->Unload();
    }
    _particles.Clear();
    MagicServerDropShader(_normalShader);
    MagicServerDropShader(_intenseShader);
    _isOpen = false;
}

void MagicServer::OnLostDevice() {
    // The loop runs over the members' addresses, so IsValid here asks the pointer and skips a
    // shader that Open did not get.
    for (Ptr<CoreGraphics::ShaderInstance>* instance : {&_normalShader, &_intenseShader}) {
        if (instance->IsValid()) {
            (*instance)->OnLostDevice();
        }
    }
}

void MagicServer::OnResetDevice() {
    for (Ptr<CoreGraphics::ShaderInstance>* instance : {&_normalShader, &_intenseShader}) {
        if (instance->IsValid()) {
            (*instance)->OnResetDevice();
        }
    }
}

Ptr<MagicParticle> MagicServer::CreateParticle(const Util::String& name, bool loop, bool positionMode,
                                               const UIParticleImage& image) {
    int index = _particles.FindIndex(name);
    if (index == -1) {
        Ptr<MagicParticle> particle = MagicParticle::Create();
        Util::String id("particles:");
        id.Append(name);
        id.Append(".mpt");
        particle->SetResourceId(id);
        particle->SetLoader(Ptr<Resources::ResourceLoader>(MagicParticleLoader::Create()));
        // With async loading off, the state Load returns is final and can be tested at once.
        particle->SetAsyncEnabled(false);
        if (particle->Load() != Resources::Resource::Loaded) {
            Core::Error("W2DEntity: failed to load particle '%s'!\n", name.AsCharPtr());
        }
        particle->SetLoader(nullptr);
        _particles.Add(name, particle);
        index = _particles.FindIndex(name);
    }
    const Ptr<MagicParticle>& templ = _particles.ValueAtIndex(index);
    // Set on every request, cached or new, and before Duplicate, because the template still holds
    // the previous caller's modes and image.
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
