#pragma once

#include "coreui/MagicLibrary.h"
#include "render/Resource.h"

#include <cstdint>

// One emitter of the particle library as a resource: the particle server keeps
// a loaded template per effect and hands out copies, which the draw list owns
// per particle record and unloads with the record. Main thread only.
class MagicParticle : public Resources::Resource {
    CORVANE_DECLARE_CLASS(MagicParticle);

public:
    MagicParticle();

    // Takes over the library's emitter handle (0 for none).
    void SetEmitter(MagicEmitter emitter) { _emitter = emitter; }
    MagicEmitter GetEmitter() const { return _emitter; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetLoop() const { return _loop; }
    bool GetPositionMode() const { return _positionMode; }

    // Normalised 0..1 screen units.
    void SetPosition(float x, float y);
    void SetPixelPosition(float x, float y);
    // The library hears of a change only.
    void SetPositionMode(bool positionMode);
    void ApplyModes();
    // False once the effect has ended.
    bool Update(uint32_t unused, double elapsedSec);
    // An independent copy with its own emitter; null without an emitter.
    Ptr<MagicParticle> Duplicate() const;
    // The birth-place image of every particle type: width, height and a
    // pointer-sized pixel address read during the call only; the count is not used.
    void ChangeImage(int32_t width, int32_t height, intptr_t pixels, int32_t count);
    // Lets the emitter go; a second call does nothing more.
    void Unload() override;

protected:
    ~MagicParticle() override;

private:
    MagicEmitter _emitter = 0;
    bool _positionMode = false;
    bool _loop = true;
};

CORVANE_REGISTER_CLASS(MagicParticle);
