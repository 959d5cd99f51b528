/*
 * Keeps the sound table, the open flag and the frame flag that a concrete sound server builds on.
 * BeginFrame and EndFrame only record the time and bracket the frame, and the calls for single
 * sounds do nothing here. The bulk calls walk the table and act on sounds that report playing.
 */
#include "render/coreaudio/SoundServerBase.h"

#include "render/coreaudio/SoundResource.h"

CORVANE_IMPLEMENT_CLASS(SoundServerBase, "T2SB", Core::RefCounted);

SoundServerBase::SoundServerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

SoundServerBase::~SoundServerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool SoundServerBase::Open() {
    _isOpen = true;
    return true;
}

void SoundServerBase::Close() {
    _isOpen = false;
}

void SoundServerBase::StopAllPlaying() {
    for (int i = 0; i < _sounds.Size(); ++i) {
        const Ptr<SoundResource>& sound = _sounds.ValueAtIndex(i);
        if (sound->IsPlaying()) {
            sound->Stop();
        }
    }
}

bool SoundServerBase::BeginFrame(double time) {
    _frameTime = time;
    _inFrame = true;
    return true;
}

void SoundServerBase::PlaySound(const Ptr<SoundResource>& sound) {}

void SoundServerBase::UpdateSound(const Ptr<SoundResource>& sound) {}

void SoundServerBase::StopSound(const Ptr<SoundResource>& sound) {}

void SoundServerBase::EndFrame() {
    _inFrame = false;
}

void SoundServerBase::UpdateAllPlaying() {
    for (int i = 0; i < _sounds.Size(); ++i) {
        const Ptr<SoundResource>& sound = _sounds.ValueAtIndex(i);
        if (sound->IsPlaying()) {
            sound->Update();
        }
    }
}

Ptr<SoundResource> SoundServerBase::GetSoundByName(const Util::String& name) {
    return nullptr;
}

void SoundServerBase::StopAllSounds() {
    int i = 0;
    while (i < _sounds.Size()) {
        // A counted copy, where the other loops take a reference, because the table entry is
        // erased while the sound is still in use.
        Ptr<SoundResource> sound = _sounds.ValueAtIndex(i);
        if (sound->IsPlaying() && sound->GetCategory() != Music) {
            sound->Stop();
            _sounds.EraseAtIndex(i);
            // The index stays put because the next entry moves into the gap: after erasing index
            // 1, the old index 2 is looked at as 1.
            continue;
        }
        ++i;
    }
}
