/*
 * Supplies empty play calls for derived sounds to override.
 */
#include "render/coreaudio/SoundResource.h"

CORVANE_IMPLEMENT_CLASS(SoundResource, "SNDR", Resources::Resource);

SoundResource::SoundResource() = default;

SoundResource::~SoundResource() {
    if (GetState() == Loaded) {
        // Derived parts are already destroyed here, so no override of theirs could run.
        Resources::Resource::Unload();
    }
}

void SoundResource::Start() {}

void SoundResource::Stop() {}

void SoundResource::Update() {}

bool SoundResource::IsPlaying() const {
    return false;
}
