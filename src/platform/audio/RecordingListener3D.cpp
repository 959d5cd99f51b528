/*
 * Journals reference counting before passing it on to the base class, and gives up the inner
 * listener when destroyed.
 */
#include "platform/audio/RecordingListener3D.h"

namespace Platform::Audio {

RecordingListener3D::RecordingListener3D(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name,
                                         Listener3D* inner)
    : _journal(std::move(journal)), _name(std::move(name)), _inner(inner) {}

RecordingListener3D::~RecordingListener3D() {
    _inner->Release();
}

unsigned long RecordingListener3D::AddRef() {
    _journal->Record(_name + ".AddRef()");
    return CountedSoundObject::AddRef();
}

unsigned long RecordingListener3D::Release() {
    // Journalled first, because the base Release may destroy this object and _name with it.
    _journal->Record(_name + ".Release()");
    return CountedSoundObject::Release();
}

} // namespace Platform::Audio
