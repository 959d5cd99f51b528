#pragma once

#include <utility>

namespace Platform::Gfx {

// Holds one reference to a layer object and releases it when it goes. Adopt
// takes over a reference the holder got from a create call.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : _object(object) {  // adds a reference
        if (_object) {
            _object->AddRef();
        }
    }
    Ref(const Ref& other) : Ref(other._object) {}
    Ref(Ref&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~Ref() { Reset(); }
    Ref& operator=(Ref other) {
        std::swap(_object, other._object);
        return *this;
    }

    static Ref Adopt(T* object) {
        Ref r;
        r._object = object;
        return r;
    }
    void Reset() {
        if (_object) {
            std::exchange(_object, nullptr)->Release();
        }
    }
    // For create calls that write a new object: the old one is released first.
    T** Out() {
        Reset();
        return &_object;
    }
    T* Get() const { return _object; }
    T* operator->() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    T* _object = nullptr;
};

} // namespace Platform::Gfx
