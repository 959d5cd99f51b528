#pragma once

#include "platform/particles/ParticleLibrary.h"

#include <cstdint>

// The particle library's calls as the particle files, resources and server make
// them. Our own engine (platform/particles, its data format in FORMAT.md there)
// answers them. Handles are 32-bit, 0 for none; main thread only.

using MagicFile = std::uint32_t;
using MagicEmitter = std::uint32_t;
// The find record: its first 32-bit field holds the entry's kind flags, bit
// value 2 for an emitter.
using MagicFindRecord = Platform::ParticleLibrary::FindRecord;
// A live particle: colour ARGB at byte 16, texture frame index at byte 20.
using MagicParticleRecord = Platform::ParticleLibrary::Particle;
using MagicTextureFrame = Platform::ParticleLibrary::TextureFrame;
// Four corners (x, y) in screen pixels with texture coordinates (1, 0), (0, 0),
// (0, 1) and (1, 1).
using MagicRectangle = Platform::ParticleLibrary::Rectangle;

constexpr std::uint32_t kMagicFindEmitter = Platform::ParticleLibrary::kFindEmitter;

// *file is 0 when the data is malformed.
bool Magic_OpenFileInMemory(const char* data, MagicFile* file);
// mode 3 lists every entry; returns the entry's name (valid until the file is
// closed), null at the end.
const char* Magic_FindFirst(MagicFile file, MagicFindRecord* find, int mode);
const char* Magic_FindNext(MagicFile file, MagicFindRecord* find);
// *emitter is 0 when the file has no emitter of that name.
bool Magic_LoadEmitter(MagicFile file, const char* name, MagicEmitter* emitter);
// Emitters loaded from the file stay valid.
bool Magic_CloseFile(MagicFile file);
// An independent copy: same definition, modes, position and image, own state.
bool Magic_DuplicateEmitter(MagicEmitter emitter, MagicEmitter* copy);
bool Magic_UnloadEmitter(MagicEmitter emitter);
bool Magic_SetInterpolationMode(MagicEmitter emitter, int mode);
bool Magic_SetLoopMode(MagicEmitter emitter, int mode);
bool Magic_SetEmitterPositionMode(MagicEmitter emitter, int mode);
// Screen pixels on the 1024 x 768 virtual screen, y down.
bool Magic_SetEmitterPosition(MagicEmitter emitter, float x, float y);
// False once the effect has ended.
bool Magic_Update(MagicEmitter emitter, double elapsedMs);
int Magic_GetParticlesTypeCount(MagicEmitter emitter);
bool Magic_LockParticlesType(MagicEmitter emitter, int type);
void Magic_UnlockParticlesType();
bool Magic_IsIntensive();
int Magic_GetTextureCount();
const MagicTextureFrame* Magic_GetTexture(int frame);
// Oldest first, null after the last; valid until the emitter's next update.
const MagicParticleRecord* Magic_GetNextParticle();
// Valid until the next call.
const MagicRectangle* Magic_GetParticleRectangle(const MagicParticleRecord* particle,
                                                 const MagicTextureFrame* frame);
// A width x height byte mask (the pixels pointer-sized, not a 32-bit word)
// whose set bytes become the birth places of the type's particles (-1: every
// type), centred on the emitter; mode 1 sets it, a width of 0 or no pixels clear
// it. The pixels are read during the call only.
bool Magic_ChangeImage(MagicEmitter emitter, int type, std::int32_t width, std::int32_t height,
                       const std::uint8_t* pixels, int mode);
