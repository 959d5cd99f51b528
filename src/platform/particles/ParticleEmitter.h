#pragma once

#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleRandom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// One running instance of an emitter definition: its modes, position, emission
// clock and the live particles of each type. Main thread only.
class ParticleEmitter {
public:
    // The record handed to callers. Callers read the colour at byte 16 and the
    // frame at byte 20; the rest is the engine's own.
    struct Particle {
        float x = 0.0f;      // centre, screen pixels
        float y = 0.0f;
        float size = 0.0f;   // side of the quad before the frame's aspect
        float angle = 0.0f;  // radians, clockwise on the y-down screen
        std::uint32_t colour = 0;
        std::int32_t frame = 0;
        float originX = 0.0f;
        float originY = 0.0f;
        float velocityX = 0.0f;
        float velocityY = 0.0f;
        float ageSec = 0.0f;
        float lifeSec = 1.0f;
        float spin = 0.0f;   // radians per second
        float startAngle = 0.0f;
        std::int32_t startFrame = 0;
    };

    // Cap on live particles per type; births beyond it are dropped.
    static constexpr std::size_t kMaxLiveParticles = 8192;
    // Cap on one update's step: a longer stall advances the effect by this much.
    static constexpr double kMaxStepSec = 1.0;
    // Cap on a mask's area (pixels).
    static constexpr std::int64_t kMaxMaskPixels = 4096 * 4096;

    ParticleEmitter(std::shared_ptr<const EmitterDefinition> definition, std::uint64_t seed);

    // A fresh instance of the same definition with the same modes, position and
    // image, starting from the beginning with a seed of its own.
    std::unique_ptr<ParticleEmitter> Duplicate();

    void SetLoopMode(bool loop);
    void SetPositionMode(bool moveWithEmitter);
    void SetInterpolationMode(bool interpolate);
    void SetPosition(float x, float y);

    // Advances the effect; false once a one-run effect has stopped emitting and
    // no particle lives, and from then on.
    bool Update(double elapsedSec);

    // type -1 applies to every type. A width or height of 0 or less, no pixels,
    // apply false, a mask too big or one without a set pixel clear the mask.
    void ChangeImage(int type, std::int32_t width, std::int32_t height,
                     const std::uint8_t* pixels, bool apply);

    const EmitterDefinition& Definition() const { return *_definition; }
    int TypeCount() const { return static_cast<int>(_types.size()); }
    const std::vector<Particle>& Particles(int type) const { return _types[type].particles; }
    std::size_t LiveCount() const;
    bool HasEnded() const { return _ended; }
    float X() const { return _x; }
    float Y() const { return _y; }

private:
    struct Mask {
        std::int32_t width = 0;
        std::int32_t height = 0;
        const std::uint8_t* source = nullptr;  // identity only, never read after the copy
        std::vector<std::uint32_t> setPixels;
    };

    struct TypeState {
        ParticleRandom random;
        std::vector<Particle> particles;  // oldest first
        std::shared_ptr<const Mask> mask;
    };

    bool IsFull(std::size_t type) const { return _types[type].particles.size() >= kMaxLiveParticles; }
    void SetTypeMask(int type, const std::shared_ptr<const Mask>& mask);
    void AgeParticles(double stepSec);
    void EmitBetween(double stepSec);
    void Spawn(int type, double birthSec, double stepSec);
    void Refresh(const EmitterDefinition::Type& def, Particle& p) const;
    void RestartEmission();

    std::shared_ptr<const EmitterDefinition> _definition;
    std::uint64_t _seed;
    std::uint64_t _duplicates = 0;
    std::vector<TypeState> _types;
    bool _loop = true;
    bool _moveWithEmitter = false;
    bool _interpolate = false;
    float _x = 0.0f;
    float _y = 0.0f;
    float _previousX = 0.0f;  // position at the end of the last update
    float _previousY = 0.0f;
    bool _updated = false;
    bool _emitting = true;
    bool _burstDue = true;
    bool _ended = false;
    double _cycleSec = 0.0;
};

// Callers read these two fields of the record by byte offset.
static_assert(offsetof(ParticleEmitter::Particle, colour) == 16);
static_assert(offsetof(ParticleEmitter::Particle, frame) == 20);

} // namespace Platform
