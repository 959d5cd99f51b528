#pragma once

namespace Platform::Audio {

// The reference count every object of the sound layer carries. An object is
// created with one reference, owned by whoever received it; the last Release
// deletes it. Objects are never deleted directly.
class SoundObject {
public:
    virtual unsigned long AddRef() = 0;
    // Returns the references left; the object is gone when that is 0.
    virtual unsigned long Release() = 0;

protected:
    virtual ~SoundObject() = default;
};

} // namespace Platform::Audio
