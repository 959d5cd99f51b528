/*
 * Keeps one process-wide atomic slot for the installed system and falls back to a lazily built SDL
 * system while it is null.
 */
#include "platform/audio/SoundSystem.h"

#include "platform/audio/SdlSoundSystem.h"

#include <atomic>

namespace Platform::Audio {

namespace {

// A function-local static is ready even when first used during another file's static
// initialisation.
std::atomic<SoundSystem*>& CurrentSlot() {
    static std::atomic<SoundSystem*> current{nullptr};
    return current;
}

SoundSystem* DefaultSystem() {
    static SdlSoundSystem system;
    return &system;
}

} // namespace

SoundSystem* SoundSystem::GetCurrent() {
    SoundSystem* current = CurrentSlot().load();
    return current != nullptr ? current : DefaultSystem();
}

void SoundSystem::SetCurrent(SoundSystem* system) {
    CurrentSlot().store(system);
}

} // namespace Platform::Audio
