#pragma once

#include "foundation/core/ThreadContext.h"

// Thread-local singletons. A class declares CORVANE_DECLARE_SINGLETON(Class)
// in its body, its constructor runs CORVANE_CONSTRUCT_SINGLETON and its
// destructor CORVANE_DESTRUCT_SINGLETON. Instance() then returns the object
// the calling thread constructed, or null: an instance is visible only on the
// thread that created it, and another thread that needs the service builds
// its own.
#define CORVANE_DECLARE_SINGLETON(type)                                                 \
public:                                                                                 \
    static type* Instance() {                                                           \
        return static_cast<type*>(::Core::ThreadContext::Get(SingletonSlot()));         \
    }                                                                                   \
    static bool HasInstance() {                                                         \
        return ::Core::ThreadContext::Get(SingletonSlot()) != nullptr;                  \
    }                                                                                   \
                                                                                        \
private:                                                                                \
    static int SingletonSlot() {                                                        \
        static const int slot = ::Core::ThreadContext::AllocateSlot(#type);             \
        return slot;                                                                    \
    }                                                                                   \
                                                                                        \
public:

#define CORVANE_CONSTRUCT_SINGLETON ::Core::ThreadContext::Set(SingletonSlot(), this)
#define CORVANE_DESTRUCT_SINGLETON ::Core::ThreadContext::Set(SingletonSlot(), nullptr)
