#pragma once

#include "foundation/core/Factory.h"
#include "foundation/core/Rtti.h"
#include "foundation/core/SysFunc.h"

#include <cstddef>
#include <new>

// Class registration. A registered class writes, in its body:
//
//     class Thing : public Core::RefCounted {
//         CORVANE_DECLARE_CLASS(Game::Thing);
//     public:
//         ...
//
// and in its source file, at global scope or inside its namespace:
//
//     CORVANE_IMPLEMENT_CLASS(Game::Thing, "THNG", Core::RefCounted);
//
// (CORVANE_IMPLEMENT_ABSTRACT_CLASS for a class that cannot be instantiated).
// Its instances then live on the Object heap, Thing::Create() makes one, and
// the factory creates it by name ("Game::Thing") or by code.
//
// A module that creates a class by name during its own static initialisation
// writes CORVANE_REGISTER_CLASS(Game::Thing) at namespace scope, so that the
// class is registered whatever the order in which modules start.

#define CORVANE_DECLARE_CLASS(type)                                                         \
public:                                                                                     \
    void* operator new(size_t sizeBytes) { return RTTI.AllocInstanceMemory(sizeBytes); }   \
    void* operator new(size_t, void* place) noexcept { return place; }                      \
    void operator delete(void* pointer) { ::Core::Rtti::FreeInstanceMemory(pointer); }      \
    void operator delete(void*, void*) noexcept {}                                          \
    static ::Core::Rtti RTTI;                                                               \
    static ::Core::RefCounted* FactoryCreator();                                            \
    static type* Create();                                                                  \
    static bool RegisterWithFactory();                                                      \
    virtual const ::Core::Rtti* GetRtti() const;                                            \
                                                                                            \
private:

#define CORVANE_IMPLEMENT_CLASS_COMMON(type, fourcc) CORVANE_IMPLEMENT_CLASS_COMMON_NAMED(type, #type, fourcc)

#define CORVANE_IMPLEMENT_CLASS_COMMON_NAMED(type, name, fourcc)                            \
    bool type::RegisterWithFactory() {                                                      \
        ::Core::SysFunc::Setup();                                                           \
        ::Core::Factory* factory = ::Core::Factory::Instance();                             \
        if (!factory->ClassExists(::Util::String(name))) {                                  \
            factory->Register(&type::RTTI, ::Util::String(name), ::Util::FourCC(fourcc));  \
        }                                                                                   \
        return true;                                                                        \
    }                                                                                       \
    const ::Core::Rtti* type::GetRtti() const { return &type::RTTI; }

#define CORVANE_IMPLEMENT_CLASS(type, fourcc, baseType)                                     \
    ::Core::Rtti type::RTTI(#type, ::Util::FourCC(fourcc), type::FactoryCreator, &baseType::RTTI, \
                            sizeof(type));                                                  \
    ::Core::RefCounted* type::FactoryCreator() { return type::Create(); }                   \
    type* type::Create() { return new type(); }                                             \
    CORVANE_IMPLEMENT_CLASS_COMMON(type, fourcc)

// A class whose registry name differs from its C++ name (data names it
// "Trigger", the code Script::Trigger): the factory and the class object
// carry the given name.
#define CORVANE_IMPLEMENT_NAMED_CLASS(type, name, fourcc, baseType)                         \
    ::Core::Rtti type::RTTI(name, ::Util::FourCC(fourcc), type::FactoryCreator, &baseType::RTTI, \
                            sizeof(type));                                                  \
    ::Core::RefCounted* type::FactoryCreator() { return type::Create(); }                   \
    type* type::Create() { return new type(); }                                             \
    CORVANE_IMPLEMENT_CLASS_COMMON_NAMED(type, name, fourcc)

#define CORVANE_IMPLEMENT_ABSTRACT_CLASS(type, fourcc, baseType)                            \
    ::Core::Rtti type::RTTI(#type, ::Util::FourCC(fourcc), nullptr, &baseType::RTTI, sizeof(type)); \
    CORVANE_IMPLEMENT_CLASS_COMMON(type, fourcc)

// The root of the class tree has no parent.
#define CORVANE_IMPLEMENT_ROOT_CLASS(type, fourcc)                                          \
    ::Core::Rtti type::RTTI(#type, ::Util::FourCC(fourcc), type::FactoryCreator, nullptr, sizeof(type)); \
    ::Core::RefCounted* type::FactoryCreator() { return type::Create(); }                   \
    type* type::Create() { return new type(); }                                             \
    CORVANE_IMPLEMENT_CLASS_COMMON(type, fourcc)

#define CORVANE_REGISTRATION_NAME_JOIN(a, b) a##b
#define CORVANE_REGISTRATION_NAME(counter) CORVANE_REGISTRATION_NAME_JOIN(corvaneClassRegistered, counter)
#define CORVANE_REGISTER_CLASS(type)                                                        \
    [[maybe_unused]] static const bool CORVANE_REGISTRATION_NAME(__COUNTER__) = type::RegisterWithFactory()
