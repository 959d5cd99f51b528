#pragma once

#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleEmitter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class ParticleFile;

// The particle engine's calls, one per call of the particle library the
// engine replaces, with its arguments and results. Files and emitters are
// 32-bit handles (a table slot and a generation, so a stale handle finds
// nothing); 0 means none. Pointers handed out stay valid until the next call
// of the same function, or until the emitter is unloaded or updated (particle
// records), the file closed (names) or the emitter unloaded (texture frames).
// Main thread only: the locked type and the walk are shared state.
class ParticleLibrary {
public:
    using Handle = std::uint32_t;
    using Particle = ParticleEmitter::Particle;
    using TextureFrame = EmitterDefinition::TextureFrame;

    // Entry kinds of a find: the data holds emitters only.
    static constexpr std::uint32_t kFindEmitter = 2;

    // The caller's find record: the kind flags come first; the rest is ours.
    struct FindRecord {
        std::uint32_t flags = 0;
        std::uint32_t mode = 0;
        std::uint32_t next = 0;
        const char* name = nullptr;
    };

    struct Corner {
        float x;
        float y;
    };

    // The rotated quad of a particle, corners in the order of the texture
    // coordinates (1, 0), (0, 0), (0, 1), (1, 1).
    struct Rectangle {
        Corner corners[4];
    };

    static constexpr std::uint32_t kMaxFiles = 4096;
    static constexpr std::uint32_t kMaxEmitters = 65536;

    ParticleLibrary();
    ~ParticleLibrary();
    ParticleLibrary(const ParticleLibrary&) = delete;
    ParticleLibrary& operator=(const ParticleLibrary&) = delete;

    // The engine the program calls; made on first use.
    static ParticleLibrary& Shared();

    // Parses NUL-terminated emitter data; *file is 0 and the result false when
    // the data is malformed.
    bool OpenFileInMemory(const char* data, Handle* file);
    // mode: the entry kinds to list (bit value 2: emitters). Returns the entry's
    // name, null at the end.
    const char* FindFirst(Handle file, FindRecord* find, int mode);
    const char* FindNext(Handle file, FindRecord* find);
    // *emitter is 0 and the result false when the name is not in the file.
    bool LoadEmitter(Handle file, const char* name, Handle* emitter);
    // Emitters loaded from the file stay valid.
    bool CloseFile(Handle file);
    bool DuplicateEmitter(Handle emitter, Handle* copy);
    bool UnloadEmitter(Handle emitter);
    bool SetInterpolationMode(Handle emitter, int mode);
    bool SetLoopMode(Handle emitter, int mode);
    bool SetEmitterPositionMode(Handle emitter, int mode);
    bool SetEmitterPosition(Handle emitter, float x, float y);
    // False once the effect has ended (and for an unknown emitter).
    bool Update(Handle emitter, double elapsedMs);
    int GetParticlesTypeCount(Handle emitter);
    // The per-type calls below act on the locked type; with none locked they
    // answer false, 0 or null.
    bool LockParticlesType(Handle emitter, int type);
    void UnlockParticlesType();
    bool IsIntensive();
    int GetTextureCount();
    const TextureFrame* GetTexture(int frame);
    // Live particles of the locked type, oldest first, then null.
    const Particle* GetNextParticle();
    // frame may be null (a square quad). Null for a null particle.
    const Rectangle* GetParticleRectangle(const Particle* particle, const TextureFrame* frame);
    // Particles of the type (-1: every type) are born on the set pixels of a
    // width x height byte image centred on the emitter; mode 0, a size of 0 or
    // no pixels clear it. The pixels are read during the call only.
    bool ChangeImage(Handle emitter, int type, std::int32_t width, std::int32_t height,
                     const std::uint8_t* pixels, int mode);

    std::uint32_t OpenFileCount() const;
    std::uint32_t LoadedEmitterCount() const;
    // The running instance behind a handle, null when there is none.
    ParticleEmitter* FindEmitter(Handle emitter) const;

private:
    template <typename T>
    struct Table;

    ParticleFile* FindFile(Handle file) const;
    Handle AddEmitter(std::unique_ptr<ParticleEmitter> emitter);

    std::unique_ptr<Table<ParticleFile>> _files;
    std::unique_ptr<Table<ParticleEmitter>> _emitters;
    Handle _locked = 0;
    int _lockedType = -1;
    std::size_t _walk = 0;
    Rectangle _rectangle{};
};

} // namespace Platform
