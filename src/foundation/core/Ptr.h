#pragma once

#include <cstddef>
#include <utility>

// The smart pointer to a reference-counted object (Core::RefCounted or a
// class derived from it). Taking a pointer adds a reference, letting it go
// releases one; the last release deletes the object.
template <class TYPE>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(TYPE* pointer) : _pointer(pointer) { AddRef(); }
    Ptr(const Ptr& other) : _pointer(other._pointer) { AddRef(); }
    Ptr(Ptr&& other) noexcept : _pointer(other._pointer) { other._pointer = nullptr; }
    // From a Ptr to a derived class.
    template <class OTHER>
    Ptr(const Ptr<OTHER>& other) : _pointer(other.Get()) { AddRef(); }
    ~Ptr() { Release(); }

    Ptr& operator=(const Ptr& other) { return Assign(other._pointer); }
    Ptr& operator=(TYPE* pointer) { return Assign(pointer); }
    Ptr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            Release();
            _pointer = other._pointer;
            other._pointer = nullptr;
        }
        return *this;
    }

    TYPE* operator->() const { return _pointer; }
    TYPE& operator*() const { return *_pointer; }
    TYPE* Get() const { return _pointer; }
    bool IsValid() const { return _pointer != nullptr; }
    explicit operator bool() const { return _pointer != nullptr; }
    // Releases the object, if any, and holds null.
    void Reset() { Release(); }

    // The pointer as a derived class, without a test: the caller knows the class.
    template <class DERIVED>
    Ptr<DERIVED> Cast() const {
        return Ptr<DERIVED>(static_cast<DERIVED*>(_pointer));
    }

    template <class OTHER>
    bool operator==(const Ptr<OTHER>& other) const { return _pointer == other.Get(); }
    template <class OTHER>
    bool operator!=(const Ptr<OTHER>& other) const { return _pointer != other.Get(); }
    bool operator==(const TYPE* pointer) const { return _pointer == pointer; }
    bool operator!=(const TYPE* pointer) const { return _pointer != pointer; }
    bool operator==(std::nullptr_t) const { return _pointer == nullptr; }
    bool operator!=(std::nullptr_t) const { return _pointer != nullptr; }
    // Ordered by address, so Ptrs can key sorted containers.
    bool operator<(const Ptr& other) const { return _pointer < other._pointer; }
    bool operator>(const Ptr& other) const { return _pointer > other._pointer; }

private:
    Ptr& Assign(TYPE* pointer) {
        if (pointer != _pointer) {
            // Take the new reference first: releasing the old object may end the
            // last owner of the new one.
            if (pointer != nullptr) {
                pointer->AddRef();
            }
            TYPE* old = _pointer;
            _pointer = pointer;
            if (old != nullptr) {
                old->Release();
            }
        }
        return *this;
    }
    void AddRef() {
        if (_pointer != nullptr) {
            _pointer->AddRef();
        }
    }
    void Release() {
        if (_pointer != nullptr) {
            TYPE* old = _pointer;
            _pointer = nullptr;
            old->Release();
        }
    }

    TYPE* _pointer = nullptr;
};
