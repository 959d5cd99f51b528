#include "coreui/MagicParticle.h"

CORVANE_IMPLEMENT_CLASS(MagicParticle, "MPRC", Resources::Resource);

MagicParticle::MagicParticle() = default;

MagicParticle::~MagicParticle() {
    // An owner that forgot Unload must not leak the library's emitter.
    if (_emitter != 0) {
        Magic_UnloadEmitter(_emitter);
    }
}

void MagicParticle::SetPosition(float x, float y) {
    SetPixelPosition(x * 1024.0f, y * 768.0f);
}

void MagicParticle::SetPixelPosition(float x, float y) {
    Magic_SetEmitterPosition(_emitter, x, y);
}

void MagicParticle::SetPositionMode(bool positionMode) {
    if (positionMode == _positionMode) {
        return;
    }
    _positionMode = positionMode;
    Magic_SetEmitterPositionMode(_emitter, positionMode ? 1 : 0);
}

void MagicParticle::ApplyModes() {
    Magic_SetInterpolationMode(_emitter, 1);
    Magic_SetEmitterPositionMode(_emitter, _positionMode ? 1 : 0);
    Magic_SetLoopMode(_emitter, _loop ? 1 : 0);
}

bool MagicParticle::Update(uint32_t, double elapsedSec) {
    return Magic_Update(_emitter, elapsedSec * 1000.0);
}

Ptr<MagicParticle> MagicParticle::Duplicate() const {
    if (_emitter == 0) {
        return nullptr;
    }
    MagicEmitter copyEmitter = 0;
    if (!Magic_DuplicateEmitter(_emitter, &copyEmitter) || copyEmitter == 0) {
        return nullptr;
    }
    Ptr<MagicParticle> copy = MagicParticle::Create();
    copy->_emitter = copyEmitter;
    copy->_loop = _loop;
    copy->_positionMode = _positionMode;
    copy->ApplyModes();
    return copy;
}

void MagicParticle::ChangeImage(int32_t width, int32_t height, intptr_t pixels, int32_t) {
    const int types = Magic_GetParticlesTypeCount(_emitter);
    for (int type = 0; type < types; ++type) {
        Magic_ChangeImage(_emitter, -1, width, height, reinterpret_cast<const uint8_t*>(pixels), 1);
    }
}

void MagicParticle::Unload() {
    if (_emitter != 0) {
        Magic_UnloadEmitter(_emitter);
        _emitter = 0;
    }
    Resources::Resource::Unload();
}
