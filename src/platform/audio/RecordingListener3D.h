#pragma once

#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/Listener3D.h"
#include "platform/audio/RecordingSoundSystem.h"

#include <memory>
#include <string>

namespace Platform::Audio {

// A listener of the recording fake: journals AddRef and Release.
class RecordingListener3D : public CountedSoundObject<Listener3D> {
public:
    // Takes over the reference on inner.
    RecordingListener3D(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name, Listener3D* inner);

    unsigned long AddRef() override;
    unsigned long Release() override;

    const std::string& GetName() const { return _name; }

private:
    ~RecordingListener3D() override;

    std::shared_ptr<RecordingSoundSystem::Journal> _journal;
    std::string _name;
    Listener3D* _inner;
};

} // namespace Platform::Audio
