#pragma once

namespace Messaging {

// A message id: one static object per message class, whose address is the id.
// Two ids are equal exactly when they are the same object, and sorted tables
// order them by address. The byte is never read.
class Id {
public:
    constexpr Id() = default;
    Id(const Id&) = delete;
    Id& operator=(const Id&) = delete;

private:
    [[maybe_unused]] char _unused = 0;
};

} // namespace Messaging

// A message class with an id of its own writes CORVANE_DECLARE_MSGID in its
// body and CORVANE_IMPLEMENT_MSGID(Namespace::Class) in its source file next
// to CORVANE_IMPLEMENT_CLASS. A class without them answers its parent's id.
#define CORVANE_DECLARE_MSGID                                       \
public:                                                             \
    static const ::Messaging::Id MessageId;                         \
    const ::Messaging::Id* GetId() const override;                  \
                                                                    \
private:

#define CORVANE_IMPLEMENT_MSGID(type)                               \
    constinit const ::Messaging::Id type::MessageId;                \
    const ::Messaging::Id* type::GetId() const { return &type::MessageId; }
