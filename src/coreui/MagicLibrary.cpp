/*
 * Forwards each free Magic_ function to the one shared particle engine, adding no checks and no
 * state, so results and failures are the engine's own. A caller opens a file, finds an emitter in
 * it, loads it and closes the file, then sets modes and position and updates. Particles are read
 * one type at a time, between a lock and an unlock.
 */
#include "coreui/MagicLibrary.h"

namespace {

Platform::ParticleLibrary& Engine() {
    return Platform::ParticleLibrary::Shared();
}

} // namespace

bool Magic_OpenFileInMemory(const char* data, MagicFile* file) {
    return Engine().OpenFileInMemory(data, file);
}

// A search starts here and goes on through Magic_FindNext with the same file and the same find
// record.
const char* Magic_FindFirst(MagicFile file, MagicFindRecord* find, int mode) {
    return Engine().FindFirst(file, find, mode);
}

const char* Magic_FindNext(MagicFile file, MagicFindRecord* find) {
    return Engine().FindNext(file, find);
}

bool Magic_LoadEmitter(MagicFile file, const char* name, MagicEmitter* emitter) {
    return Engine().LoadEmitter(file, name, emitter);
}

bool Magic_CloseFile(MagicFile file) {
    return Engine().CloseFile(file);
}

bool Magic_DuplicateEmitter(MagicEmitter emitter, MagicEmitter* copy) {
    return Engine().DuplicateEmitter(emitter, copy);
}

bool Magic_UnloadEmitter(MagicEmitter emitter) {
    return Engine().UnloadEmitter(emitter);
}

bool Magic_SetInterpolationMode(MagicEmitter emitter, int mode) {
    return Engine().SetInterpolationMode(emitter, mode);
}

bool Magic_SetLoopMode(MagicEmitter emitter, int mode) {
    return Engine().SetLoopMode(emitter, mode);
}

bool Magic_SetEmitterPositionMode(MagicEmitter emitter, int mode) {
    return Engine().SetEmitterPositionMode(emitter, mode);
}

bool Magic_SetEmitterPosition(MagicEmitter emitter, float x, float y) {
    return Engine().SetEmitterPosition(emitter, x, y);
}

bool Magic_Update(MagicEmitter emitter, double elapsedMs) {
    return Engine().Update(emitter, elapsedMs);
}

int Magic_GetParticlesTypeCount(MagicEmitter emitter) {
    return Engine().GetParticlesTypeCount(emitter);
}

bool Magic_LockParticlesType(MagicEmitter emitter, int type) {
    return Engine().LockParticlesType(emitter, type);
}

void Magic_UnlockParticlesType() {
    Engine().UnlockParticlesType();
}

// Takes no handle: like the texture and particle calls below, it answers for the type locked at
// that moment, so call it between lock and unlock.
bool Magic_IsIntensive() {
    return Engine().IsIntensive();
}

int Magic_GetTextureCount() {
    return Engine().GetTextureCount();
}

const MagicTextureFrame* Magic_GetTexture(int frame) {
    return Engine().GetTexture(frame);
}

// The engine keeps the reading position, since the caller passes none, so loops over two types
// cannot be interleaved.
const MagicParticleRecord* Magic_GetNextParticle() {
    return Engine().GetNextParticle();
}

const MagicRectangle* Magic_GetParticleRectangle(const MagicParticleRecord* particle,
                                                 const MagicTextureFrame* frame) {
    return Engine().GetParticleRectangle(particle, frame);
}

bool Magic_ChangeImage(MagicEmitter emitter, int type, std::int32_t width, std::int32_t height,
                       const std::uint8_t* pixels, int mode) {
    return Engine().ChangeImage(emitter, type, width, height, pixels, mode);
}
