/*
 * Simulates the particles of one emitter from a shared definition. Update ages the living
 * particles, then lets EmitBetween find the births that fall inside the step and hand them to
 * Spawn, and ends the emitter once emission is over and no particle is left. Births follow a clock
 * of their own, _cycleSec, which starts again with a burst when looping. Refresh derives what is
 * shown of a particle from its birth values and age, for old and new ones alike.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadPerDeg = kPi / 180.0f;

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt) {
    ParticleRandom mixer(seed ^ (salt * 0xD1B54A32D192ED03ull));
    return mixer.Next();
}

std::uint32_t LerpColour(std::uint32_t from, std::uint32_t to, float t) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float a = static_cast<float>((from >> shift) & 0xFFu);
        float b = static_cast<float>((to >> shift) & 0xFFu);
        // Adding 0.5 rounds to the nearest value: halfway from 0 to 255 is 127.5, which becomes
        // 128. t must lie in 0 to 1, as a negative sum would not fit the unsigned channel; Refresh
        // clamps it.
        auto channel = static_cast<std::uint32_t>(a + (b - a) * t + 0.5f);
        result |= std::min(channel, 255u) << shift;
    }
    return result;
}

} // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const EmitterDefinition> definition,
                                 std::uint64_t seed)
    : _definition(std::move(definition)), _seed(seed) {
    _types.resize(_definition->types.size());
    // A random stream for each type keeps the births of one type from shifting the draws of
    // another.
    for (std::size_t i = 0; i < _types.size(); ++i) {
        _types[i].random = ParticleRandom(MixSeed(seed, i + 1));
    }
}

// The copy shares the definition and masks and takes over modes and position, but no live
// particles or cycle time. The counter in the salt gives successive copies different seeds.
std::unique_ptr<ParticleEmitter> ParticleEmitter::Duplicate() {
    auto copy = std::make_unique<ParticleEmitter>(_definition, MixSeed(_seed, ++_duplicates + 1000));
    copy->_loop = _loop;
    copy->_moveWithEmitter = _moveWithEmitter;
    copy->_interpolate = _interpolate;
    copy->_x = copy->_previousX = _x;
    copy->_y = copy->_previousY = _y;
    for (std::size_t i = 0; i < _types.size(); ++i) {
        copy->_types[i].mask = _types[i].mask;
    }
    return copy;
}

void ParticleEmitter::SetLoopMode(bool loop) {
    _loop = loop;
    // Switching the loop on revives an emitter that has stopped, even an ended one. Switching it
    // off lets the running cycle finish, since EmitBetween looks at the flag at the cycle's end.
    if (loop && !_emitting) {
        RestartEmission();
    }
}

void ParticleEmitter::SetPositionMode(bool moveWithEmitter) {
    _moveWithEmitter = moveWithEmitter;
}

void ParticleEmitter::SetInterpolationMode(bool interpolate) {
    _interpolate = interpolate;
}

void ParticleEmitter::SetPosition(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    if (_moveWithEmitter) {
        float dx = x - _x;
        float dy = y - _y;
        for (TypeState& state : _types) {
            for (Particle& p : state.particles) {
                p.originX += dx;
                p.originY += dy;
                p.x += dx;
                p.y += dy;
            }
        }
    }
    _x = x;
    _y = y;
    if (!_updated) {
        // Before the first update there is no path to spread births along.
        _previousX = x;
        _previousY = y;
    }
}

bool ParticleEmitter::Update(double elapsedSec) {
    if (!(elapsedSec > 0.0)) {
        elapsedSec = 0.0;  // negative or not a number
    }
    elapsedSec = std::min(elapsedSec, kMaxStepSec);
    if (_ended) {
        return false;
    }
    if (!_updated) {
        _previousX = _x;
        _previousY = _y;
        _updated = true;
    }
    // Ageing comes before the births: Spawn already gives a newcomer its age at the end of the
    // step, and the other order would age it twice.
    AgeParticles(elapsedSec);
    if (_emitting) {
        EmitBetween(elapsedSec);
    }
    _previousX = _x;
    _previousY = _y;
    if (!_emitting && !_loop && LiveCount() == 0) {
        _ended = true;
    }
    return !_ended;
}

void ParticleEmitter::RestartEmission() {
    _emitting = true;
    _burstDue = true;
    _cycleSec = 0.0;
    _ended = false;
}

std::size_t ParticleEmitter::LiveCount() const {
    std::size_t count = 0;
    for (const TypeState& state : _types) {
        count += state.particles.size();
    }
    return count;
}

void ParticleEmitter::AgeParticles(double stepSec) {
    auto step = static_cast<float>(stepSec);
    for (std::size_t t = 0; t < _types.size(); ++t) {
        const EmitterDefinition::Type& def = _definition->types[t];
        std::vector<Particle>& particles = _types[t].particles;
        // Survivors move down in place and keep their order: if the 2nd and 4th of five die, those
        // at 0, 2 and 4 go to 0, 1 and 2, and the list shrinks to 3.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            p.ageSec += step;
            if (p.ageSec >= p.lifeSec) {
                continue;
            }
            Refresh(def, p);
            if (kept != i) {
                particles[kept] = p;
            }
            ++kept;
        }
        particles.resize(kept);
    }
}

// Two clocks run here: doneSec within the step and _cycleSec within the cycle. With a duration of
// 1 s, looping, a step of 2.5 s from the start of a cycle is taken as 1, 1 and 0.5 s.
void ParticleEmitter::EmitBetween(double stepSec) {
    const double durationSec = _definition->durationSec;
    double doneSec = 0.0;
    // Durations of at least kMinDurationSec and steps of at most kMaxStepSec
    // bound the cycles; the guard only protects against our own slip.
    for (int guard = 0; guard < 1000000; ++guard) {
        // Stands before the test for the end of the step, so a step of zero length still lets out
        // a due burst, as does a cycle that starts just as the step ends.
        if (_burstDue) {
            _burstDue = false;
            for (std::size_t t = 0; t < _types.size(); ++t) {
                if (stepSec - doneSec >= _definition->types[t].lifeSec.max) {
                    continue;  // the whole burst would be gone by the end of the step
                }
                for (int i = 0; i < _definition->types[t].burst && !IsFull(t); ++i) {
                    Spawn(static_cast<int>(t), doneSec, stepSec);
                }
            }
        }
        if (doneSec >= stepSec) {
            return;
        }
        double takeSec = stepSec - doneSec;
        bool cycleEnds = durationSec - _cycleSec <= takeSec;
        if (cycleEnds) {
            takeSec = durationSec - _cycleSec;
        }
        // Uses the duration itself at the cycle's end, since rounding in the sum could lose the
        // birth due there.
        double endSec = cycleEnds ? durationSec : _cycleSec + takeSec;
        for (std::size_t t = 0; t < _types.size(); ++t) {
            double rate = _definition->types[t].ratePerSec;
            if (rate <= 0.0) {
                continue;
            }
            // Births fall at whole multiples of 1 / rate within the cycle, so
            // how the time is cut into updates hardly moves them.
            auto first = static_cast<long long>(std::floor(rate * _cycleSec)) + 1;
            // From 0.25 to 0.5 s at a rate of 10 this gives k from 3 to 5, births at 0.3, 0.4 and
            // 0.5 s; the next piece begins with 6, so none is doubled.
            auto last = static_cast<long long>(std::floor(rate * endSec));
            // Births too early to live to the end of the step are skipped
            // unseen, which keeps long steps and short lives cheap.
            double lastDeadSec = stepSec - _definition->types[t].lifeSec.max - doneSec + _cycleSec;
            // With rate 10, a longest life of 0.5 s and a step of 3 s from time 0, lastDeadSec is
            // 2.5 and counting starts at 25. Rounding down may leave a birth already dead by the
            // end, which Spawn drops.
            first = std::max(first, static_cast<long long>(std::floor(rate * lastDeadSec)));
            for (long long k = first; k <= last && !IsFull(t); ++k) {
                double birthSec = doneSec + (static_cast<double>(k) / rate - _cycleSec);
                Spawn(static_cast<int>(t), std::clamp(birthSec, 0.0, stepSec), stepSec);
            }
        }
        _cycleSec = endSec;
        doneSec = cycleEnds ? std::min(doneSec + takeSec, stepSec) : stepSec;
        if (cycleEnds) {
            if (!_loop) {
                _emitting = false;
                return;
            }
            _cycleSec = 0.0;
            _burstDue = true;
        }
    }
}

void ParticleEmitter::Spawn(int type, double birthSec, double stepSec) {
    const EmitterDefinition& emitter = *_definition;
    const EmitterDefinition::Type& def = emitter.types[static_cast<std::size_t>(type)];
    TypeState& state = _types[static_cast<std::size_t>(type)];
    ParticleRandom& random = state.random;
    Particle p;
    // The order of the draws decides which particles a seed gives, so moving or adding one changes
    // the effect.
    p.lifeSec = random.Between(def.lifeSec.min, def.lifeSec.max);
    float speed = random.Between(def.speed.min, def.speed.max);
    float direction = random.Between(def.directionDeg.min, def.directionDeg.max) * kRadPerDeg;
    p.spin = random.Between(def.spinDegPerSec.min, def.spinDegPerSec.max) * kRadPerDeg;
    p.startAngle = random.Between(def.angleDeg.min, def.angleDeg.max) * kRadPerDeg;
    if (def.frameMode == EmitterDefinition::FrameMode::Random) {
        p.startFrame = static_cast<std::int32_t>(random.Below(static_cast<std::uint32_t>(def.frameCount)));
    }

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (state.mask) {
        const Mask& mask = *state.mask;
        // setPixels is not empty here, because ChangeImage keeps no mask without set pixels. In a
        // mask 4 wide and 2 high, index 6 is column 2 of row 1; less half the size, the offsets
        // are then just the two random fractions.
        std::uint32_t pixel = mask.setPixels[random.Below(static_cast<std::uint32_t>(mask.setPixels.size()))];
        auto width = static_cast<std::uint32_t>(mask.width);
        offsetX = static_cast<float>(pixel % width) + random.NextUnit() - 0.5f * static_cast<float>(mask.width);
        offsetY = static_cast<float>(pixel / width) + random.NextUnit() - 0.5f * static_cast<float>(mask.height);
    } else if (emitter.shape == EmitterDefinition::Shape::Rectangle) {
        offsetX = (random.NextUnit() - 0.5f) * emitter.shapeWidth;
        offsetY = (random.NextUnit() - 0.5f) * emitter.shapeHeight;
    } else if (emitter.shape == EmitterDefinition::Shape::Circle) {
        // The square root spreads births evenly over the disc, whose area grows with the square of
        // the radius; a draw of 0.25 gives half the radius.
        float radius = emitter.shapeWidth * std::sqrt(random.NextUnit());
        float turn = random.NextUnit() * 2.0f * kPi;
        offsetX = radius * std::cos(turn);
        offsetY = radius * std::sin(turn);
    }

    p.ageSec = static_cast<float>(stepSec - birthSec);
    if (p.ageSec >= p.lifeSec) {
        return;  // born and gone within this step
    }
    float bornX = _x;
    float bornY = _y;
    // Particles that move with the emitter end up at its new position anyway.
    if (_interpolate && !_moveWithEmitter && stepSec > 0.0) {
        auto f = static_cast<float>(birthSec / stepSec);
        bornX = _previousX + (_x - _previousX) * f;
        bornY = _previousY + (_y - _previousY) * f;
    }
    p.originX = bornX + offsetX;
    p.originY = bornY + offsetY;
    // Direction 90 points up the screen.
    p.velocityX = speed * std::cos(direction);
    p.velocityY = -speed * std::sin(direction);
    Refresh(def, p);
    state.particles.push_back(p);
}

// Computes from the birth values and the whole age instead of adding up steps, so errors do not
// pile up and the path hardly depends on the frame rate. lifeSec must be above zero.
void ParticleEmitter::Refresh(const EmitterDefinition::Type& def, Particle& p) const {
    float age = p.ageSec;
    float t = std::clamp(age / p.lifeSec, 0.0f, 1.0f);
    p.x = p.originX + p.velocityX * age + 0.5f * def.gravityX * age * age;
    p.y = p.originY + p.velocityY * age + 0.5f * def.gravityY * age * age;
    p.size = def.sizeStart + (def.sizeEnd - def.sizeStart) * t;
    p.angle = p.startAngle + p.spin * age;
    p.colour = LerpColour(def.colourStart, def.colourEnd, t);
    if (def.frameMode == EmitterDefinition::FrameMode::Cycle) {
        // With 4 frames of 0.1 s, an age of 0.65 s makes 6 full steps, and 6 % 4 shows frame 2
        // when startFrame is 0.
        auto steps = static_cast<std::int64_t>(age / def.framePeriodSec);
        p.frame = static_cast<std::int32_t>((p.startFrame + steps) % def.frameCount);
    } else {
        p.frame = p.startFrame;
    }
}

void ParticleEmitter::ChangeImage(int type, std::int32_t width, std::int32_t height,
                                  const std::uint8_t* pixels, bool apply) {
    // -1 stands for all types; other numbers out of range are ignored.
    if (type < -1 || type >= TypeCount()) {
        return;
    }
    int first = type < 0 ? 0 : type;
    int last = type < 0 ? TypeCount() - 1 : type;
    // The product is taken in 64 bits so that it cannot overflow before it meets the cap. An image
    // refused here removes the masks, and births go back to the shape.
    bool wanted = apply && pixels != nullptr && width > 0 && height > 0 &&
                  static_cast<std::int64_t>(width) * height <= kMaxMaskPixels;
    if (!wanted) {
        for (int t = first; t <= last; ++t) {
            SetTypeMask(t, nullptr);
        }
        return;
    }
    std::shared_ptr<Mask> built;
    bool builtEmpty = false;
    for (int t = first; t <= last; ++t) {
        const std::shared_ptr<const Mask>& current = _types[static_cast<std::size_t>(t)].mask;
        if (current && current->width == width && current->height == height &&
            current->source == pixels) {
            continue;  // the same image again changes nothing
        }
        // Built once, for the first type that needs it, and shared by the rest; builtEmpty keeps a
        // blank image from being scanned again for the next type.
        if (!built && !builtEmpty) {
            built = std::make_shared<Mask>();
            built->width = width;
            built->height = height;
            built->source = pixels;
            auto count = static_cast<std::uint32_t>(width * height);
            for (std::uint32_t i = 0; i < count; ++i) {
                if (pixels[i] != 0) {
                    built->setPixels.push_back(i);
                }
            }
            if (built->setPixels.empty()) {
                built.reset();  // nowhere to be born: back to the shape
                builtEmpty = true;
            }
        }
        SetTypeMask(t, built);
    }
}

// Affects later births alone: particles already born keep the origin they were given.
void ParticleEmitter::SetTypeMask(int type, const std::shared_ptr<const Mask>& mask) {
    _types[static_cast<std::size_t>(type)].mask = mask;
}

} // namespace Platform
