/*
 * Turns integer handles into live particle files and emitters and forwards each engine call to the
 * object found. Opening data parses it into shared definitions, loading by name builds an emitter
 * on one of them, and both kinds of object live in slot tables that give out the handles. Drawing
 * goes through one shared cursor: lock an emitter's type, walk its particles, and ask for each
 * one's quad and texture frame. Unlocking, locking again or updating the locked emitter sends the
 * walk back to the first particle.
 */
#include "platform/particles/ParticleLibrary.h"

#include "platform/particles/ParticleDataParser.h"
#include "platform/particles/ParticleFile.h"

#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// The low 20 bits of a handle hold slot + 1 and the upper 12 the generation. The table capacities
// in the header must stay below 2^20, or slot + 1 would spill into the generation.
constexpr std::uint32_t kSlotBits = 20;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::uint32_t kGenerationLimit = 1u << (32 - kSlotBits);

} // namespace

// Slots with a generation each: a handle names slot + 1 and the generation it
// was given out with, so the handle of an unloaded emitter finds nothing even
// after its slot has been reused.
template <typename T>
struct ParticleLibrary::Table {
    struct Slot {
        std::uint32_t generation = 1;
        // Held by pointer so that objects stay put when the slot vector grows; raw pointers from
        // Find survive an Add.
        std::unique_ptr<T> item;
    };

    explicit Table(std::uint32_t capacity) : capacity(capacity) {}

    // Slot number 0 is rejected first, so handle 0 finds nothing and slot - 1 below cannot wrap. A
    // freed slot has a null item, so it yields null even if the generation matches.
    T* Find(Handle handle) const {
        std::uint32_t slot = (handle & kSlotMask);
        if (slot == 0 || slot > slots.size()) {
            return nullptr;
        }
        const Slot& s = slots[slot - 1];
        return s.generation == (handle >> kSlotBits) ? s.item.get() : nullptr;
    }

    // Takes the most recently freed slot before growing the vector. A full table returns 0 and the
    // item is destroyed with the parameter. The first item gets generation 1 and slot 0, so its
    // handle is 0x100001; once that is removed, the slot's next handle is 0x200001.
    Handle Add(std::unique_ptr<T> item) {
        std::uint32_t slot = 0;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else if (slots.size() < capacity) {
            slots.emplace_back();
            slot = static_cast<std::uint32_t>(slots.size() - 1);
        } else {
            return 0;
        }
        slots[slot].item = std::move(item);
        ++count;
        return (slots[slot].generation << kSlotBits) | (slot + 1);
    }

    bool Remove(Handle handle) {
        if (Find(handle) == nullptr) {
            return false;
        }
        Slot& s = slots[(handle & kSlotMask) - 1];
        s.item.reset();
        // Generations run from 1 to 4095 and then start again at 1, which keeps them within their
        // 12 bits.
        s.generation = s.generation + 1 < kGenerationLimit ? s.generation + 1 : 1;
        freeSlots.push_back((handle & kSlotMask) - 1);
        --count;
        return true;
    }

    std::uint32_t capacity;
    // Items in use. The slot vector never shrinks, so its size also counts freed slots.
    std::uint32_t count = 0;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

ParticleLibrary::ParticleLibrary()
    : _files(std::make_unique<Table<ParticleFile>>(kMaxFiles)),
      _emitters(std::make_unique<Table<ParticleEmitter>>(kMaxEmitters)) {}

// Defined here because destroying the tables needs the full Table type, which the header only
// declares.
ParticleLibrary::~ParticleLibrary() = default;

// The instance is never deleted, so no destructor runs at program exit and late calls still find
// it.
ParticleLibrary& ParticleLibrary::Shared() {
    static ParticleLibrary* library = new ParticleLibrary();
    return *library;
}

bool ParticleLibrary::OpenFileInMemory(const char* data, Handle* file) {
    if (file == nullptr) {
        return false;
    }
    *file = 0;
    ParticleDataParser parser;
    if (!parser.Parse(data)) {
        return false;
    }
    std::vector<std::shared_ptr<const EmitterDefinition>> emitters;
    emitters.reserve(parser.Emitters().size());
    for (const EmitterDefinition& definition : parser.Emitters()) {
        // Each definition is copied out of the parser, which goes away on return, into shared
        // ownership that can outlast the file.
        emitters.push_back(std::make_shared<const EmitterDefinition>(definition));
    }
    *file = _files->Add(std::make_unique<ParticleFile>(std::move(emitters)));
    return *file != 0;
}

ParticleFile* ParticleLibrary::FindFile(Handle file) const {
    return _files->Find(file);
}

const char* ParticleLibrary::FindFirst(Handle file, FindRecord* find, int mode) {
    if (find == nullptr) {
        return nullptr;
    }
    find->mode = static_cast<std::uint32_t>(mode);
    find->next = 0;
    return FindNext(file, find);
}

// Continues from the index kept in the caller's record, so several finds can run at once. At the
// end, flags and name are left cleared and the index stays put, so further calls return null too.
const char* ParticleLibrary::FindNext(Handle file, FindRecord* find) {
    if (find == nullptr) {
        return nullptr;
    }
    find->flags = 0;
    find->name = nullptr;
    ParticleFile* opened = FindFile(file);
    if (opened == nullptr || (find->mode & kFindEmitter) == 0 ||
        find->next >= opened->Emitters().size()) {
        return nullptr;
    }
    find->flags = kFindEmitter;
    find->name = opened->Emitters()[find->next++]->name.c_str();
    return find->name;
}

bool ParticleLibrary::LoadEmitter(Handle file, const char* name, Handle* emitter) {
    if (emitter == nullptr) {
        return false;
    }
    *emitter = 0;
    ParticleFile* opened = FindFile(file);
    if (opened == nullptr || name == nullptr) {
        return false;
    }
    // The first definition with a matching name wins; a later duplicate can't be loaded by name.
    for (const auto& definition : opened->Emitters()) {
        if (definition->name == name) {
            *emitter = AddEmitter(std::make_unique<ParticleEmitter>(definition, definition->seed));
            return *emitter != 0;
        }
    }
    return false;
}

bool ParticleLibrary::CloseFile(Handle file) {
    return _files->Remove(file);
}

ParticleLibrary::Handle ParticleLibrary::AddEmitter(std::unique_ptr<ParticleEmitter> emitter) {
    return _emitters->Add(std::move(emitter));
}

ParticleEmitter* ParticleLibrary::FindEmitter(Handle emitter) const {
    return _emitters->Find(emitter);
}

bool ParticleLibrary::DuplicateEmitter(Handle emitter, Handle* copy) {
    if (copy == nullptr) {
        return false;
    }
    *copy = 0;
    ParticleEmitter* source = FindEmitter(emitter);
    if (source == nullptr) {
        return false;
    }
    *copy = AddEmitter(source->Duplicate());
    return *copy != 0;
}

bool ParticleLibrary::UnloadEmitter(Handle emitter) {
    // Drops the lock together with its type and walk position before the emitter is destroyed.
    if (emitter != 0 && emitter == _locked) {
        UnlockParticlesType();
    }
    return _emitters->Remove(emitter);
}

bool ParticleLibrary::SetInterpolationMode(Handle emitter, int mode) {
    ParticleEmitter* e = FindEmitter(emitter);
    if (e != nullptr) {
        e->SetInterpolationMode(mode != 0);
    }
    return e != nullptr;
}

bool ParticleLibrary::SetLoopMode(Handle emitter, int mode) {
    ParticleEmitter* e = FindEmitter(emitter);
    if (e != nullptr) {
        e->SetLoopMode(mode != 0);
    }
    return e != nullptr;
}

bool ParticleLibrary::SetEmitterPositionMode(Handle emitter, int mode) {
    ParticleEmitter* e = FindEmitter(emitter);
    if (e != nullptr) {
        e->SetPositionMode(mode != 0);
    }
    return e != nullptr;
}

bool ParticleLibrary::SetEmitterPosition(Handle emitter, float x, float y) {
    ParticleEmitter* e = FindEmitter(emitter);
    if (e != nullptr) {
        e->SetPosition(x, y);
    }
    return e != nullptr;
}

bool ParticleLibrary::Update(Handle emitter, double elapsedMs) {
    ParticleEmitter* e = FindEmitter(emitter);
    if (e == nullptr) {
        return false;
    }
    // The walk is an index into the particle list, so continuing after births and deaths could
    // skip or repeat particles.
    if (emitter == _locked) {
        _walk = 0;  // the records move during an update
    }
    return e->Update(elapsedMs / 1000.0);
}

int ParticleLibrary::GetParticlesTypeCount(Handle emitter) {
    ParticleEmitter* e = FindEmitter(emitter);
    return e != nullptr ? e->TypeCount() : 0;
}

// Unlocks first, so a failed lock leaves nothing locked rather than the earlier type. The type is
// range-checked only here; the calls that use the locked type index with it directly.
bool ParticleLibrary::LockParticlesType(Handle emitter, int type) {
    UnlockParticlesType();
    ParticleEmitter* e = FindEmitter(emitter);
    if (e == nullptr || type < 0 || type >= e->TypeCount()) {
        return false;
    }
    _locked = emitter;
    _lockedType = type;
    return true;
}

void ParticleLibrary::UnlockParticlesType() {
    _locked = 0;
    _lockedType = -1;
    _walk = 0;
}

bool ParticleLibrary::IsIntensive() {
    // With nothing locked, _locked is 0 and the lookup gives null, so no separate test is needed
    // here or in the calls below.
    ParticleEmitter* e = FindEmitter(_locked);
    return e != nullptr && e->Definition().types[static_cast<std::size_t>(_lockedType)].intensive;
}

int ParticleLibrary::GetTextureCount() {
    ParticleEmitter* e = FindEmitter(_locked);
    return e != nullptr ? e->Definition().types[static_cast<std::size_t>(_lockedType)].frameCount : 0;
}

const ParticleLibrary::TextureFrame* ParticleLibrary::GetTexture(int frame) {
    ParticleEmitter* e = FindEmitter(_locked);
    if (e == nullptr) {
        return nullptr;
    }
    const auto& frames = e->Definition().types[static_cast<std::size_t>(_lockedType)].frames;
    // Bounded by the frames actually stored, not by the frameCount that GetTextureCount returns.
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames.size()) {
        return nullptr;
    }
    return &frames[static_cast<std::size_t>(frame)];
}

// Returns a pointer into the emitter's own list and steps on. After the last particle it keeps
// returning null until the walk is reset.
const ParticleLibrary::Particle* ParticleLibrary::GetNextParticle() {
    ParticleEmitter* e = FindEmitter(_locked);
    if (e == nullptr) {
        return nullptr;
    }
    const std::vector<Particle>& particles = e->Particles(_lockedType);
    if (_walk >= particles.size()) {
        return nullptr;
    }
    return &particles[_walk++];
}

// Needs no lock. The result is a single member that the next call overwrites, so copy the corners
// to keep them.
const ParticleLibrary::Rectangle* ParticleLibrary::GetParticleRectangle(const Particle* particle,
                                                                      const TextureFrame* frame) {
    if (particle == nullptr) {
        return nullptr;
    }
    // The frame's width and height scale the particle's size: size 10 with a 2 by 1 frame gives
    // half extents of 10 and 5.
    float halfWidth = 0.5f * particle->size * (frame != nullptr ? frame->width : 1.0f);
    float halfHeight = 0.5f * particle->size * (frame != nullptr ? frame->height : 1.0f);
    float c = std::cos(particle->angle);
    float s = std::sin(particle->angle);
    // Texture (1, 0) is the top right corner, (0, 0) top left, (0, 1) bottom
    // left, (1, 1) bottom right, with y growing down the screen.
    const float offsets[4][2] = {
        {halfWidth, -halfHeight}, {-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight}};
    for (int i = 0; i < 4; ++i) {
        float dx = offsets[i][0];
        float dy = offsets[i][1];
        // Rotates the offset about the particle's centre. With those extents and a quarter turn (c
        // = 0, s = 1), the top right offset (10, -5) becomes (5, 10), which is clockwise with y
        // pointing down.
        _rectangle.corners[i].x = particle->x + dx * c - dy * s;
        _rectangle.corners[i].y = particle->y + dx * s + dy * c;
    }
    return &_rectangle;
}

bool ParticleLibrary::ChangeImage(Handle emitter, int type, std::int32_t width, std::int32_t height,
                                  const std::uint8_t* pixels, int mode) {
    ParticleEmitter* e = FindEmitter(emitter);
    // Type -1 passes through to mean every type. True means the emitter and type were valid, even
    // when the call ends up clearing the mask.
    if (e == nullptr || type < -1 || type >= e->TypeCount()) {
        return false;
    }
    e->ChangeImage(type, width, height, pixels, mode != 0);
    return true;
}

std::uint32_t ParticleLibrary::OpenFileCount() const {
    return _files->count;
}

std::uint32_t ParticleLibrary::LoadedEmitterCount() const {
    return _emitters->count;
}

} // namespace Platform
