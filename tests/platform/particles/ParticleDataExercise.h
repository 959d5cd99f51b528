/*
 * Takes one text through a full caller's session: open it, walk the emitters by name, load and
 * duplicate each, step the duplicate through time and visit its particles. The walk makes no
 * checks of its own, so what it finds shows up as a crash, a hang or a sanitizer report. The low
 * three bits of salt choose the modes, which makes a run repeatable from its two arguments.
 */
#pragma once

#include "platform/particles/ParticleLibrary.h"

#include <cstdint>
#include <string>

namespace ParticleTests {

// Runs one input through every call a caller makes: open, find, load, modes,
// a mask, a few updates, and a walk of every type with its rectangles.
// Returns whether the data opened.
inline bool ExerciseEmitterData(const std::string& text, std::uint32_t salt) {
    Platform::ParticleLibrary library;
    Platform::ParticleLibrary::Handle file = 0;
    if (!library.OpenFileInMemory(text.c_str(), &file)) {
        return false;
    }
    Platform::ParticleLibrary::FindRecord find;
    // Twelve bytes for the 4 x 3 mask given to ChangeImage; array and sizes must change together.
    static const std::uint8_t kMask[12] = {0, 255, 0, 1, 0, 0, 0, 0, 9, 0, 0, 255};
    for (const char* name = library.FindFirst(file, &find, 3); name != nullptr;
         name = library.FindNext(file, &find)) {
        Platform::ParticleLibrary::Handle emitter = 0;
        if (!library.LoadEmitter(file, name, &emitter)) {
            continue;
        }
        Platform::ParticleLibrary::Handle copy = 0;
        library.DuplicateEmitter(emitter, &copy);
        // Bit 0 of salt is the loop mode, bit 1 the position mode and bit 2 adds the mask: salt 5
        // loops, leaves position mode 0 and applies the mask.
        library.SetLoopMode(copy, static_cast<int>(salt & 1));
        library.SetEmitterPositionMode(copy, static_cast<int>((salt >> 1) & 1));
        library.SetInterpolationMode(copy, 1);
        if (salt & 4) {
            library.ChangeImage(copy, -1, 4, 3, kMask, 1);
        }
        const double steps[] = {0.0, 16.0, 250.0, 1000.0, 33.3};
        for (double ms : steps) {
            library.SetEmitterPosition(copy, static_cast<float>(ms), 300.0f);
            library.Update(copy, ms);
            for (int type = 0; type < library.GetParticlesTypeCount(copy); ++type) {
                library.LockParticlesType(copy, type);
                const Platform::ParticleLibrary::TextureFrame* frame = library.GetTexture(0);
                while (const Platform::ParticleLibrary::Particle* p = library.GetNextParticle()) {
                    // A particle whose own frame is not found is measured with frame 0, which may
                    // itself be null.
                    library.GetParticleRectangle(p, library.GetTexture(p->frame) ? library.GetTexture(p->frame) : frame);
                }
                library.UnlockParticlesType();
            }
        }
        library.UnloadEmitter(copy);
        library.UnloadEmitter(emitter);
    }
    library.CloseFile(file);
    return true;
}

} // namespace ParticleTests
