#pragma once

#include <atomic>

namespace Platform::Audio {

// The reference count of a class that implements one of the sound interfaces
// (Interface is SoundDevice, SoundBuffer or Listener3D): born with one
// reference, deleted by the last Release. A class that journals the calls
// overrides AddRef and Release and passes them on here.
template <class Interface>
class CountedSoundObject : public Interface {
public:
    CountedSoundObject(const CountedSoundObject&) = delete;
    CountedSoundObject& operator=(const CountedSoundObject&) = delete;

    unsigned long AddRef() override { return ++_references; }
    unsigned long Release() override {
        const unsigned long left = --_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    CountedSoundObject() = default;
    ~CountedSoundObject() override = default;

private:
    std::atomic<unsigned long> _references{1};
};

} // namespace Platform::Audio
