/*
 * Turns one macro table into a message class per entry. The table takes two macros as arguments,
 * one for a message and one for a field, so whoever expands it decides what each entry becomes.
 * Here the entries become class definitions with their fields as members; the source file expands
 * the same table again for class information, ids and destructors, and drops the fields. A message
 * added to the table therefore gets both halves at once.
 */
#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

// The input messages: what the mouse did to an entity (clicked, entered,
// left, dragged, dropped on). Plain data handed to the entity's dispatcher;
// receivers compare ids (CheckId(W2DInputFeature::X::MessageId)). Declared
// from one table like the game messages:
//   MESSAGE(Class, "CODE", FIELD(type, name, default...) ...)

// clang-format off
#define CORVANE_W2D_INPUT_MESSAGES(MESSAGE, FIELD)                                          \
    MESSAGE(Clicked, "CLKD",                                                                \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(bool, fromInventory, false))                                              \
    MESSAGE(EmptyClick, "_EMP", )                                                           \
    MESSAGE(DisabledClick, "DCLK",                                                          \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(MouseIn, "MSIN",                                                                \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(StartDrag, "STAD", )                                                            \
    MESSAGE(StopDrag, "STOD",                                                               \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(MouseOut, "MSOT", )                                                             \
    MESSAGE(Drop, "MDRP",                                                                   \
            FIELD(Util::Guid, itemGuid, )                                                   \
            FIELD(Util::Guid, targetGuid, )                                                 \
            FIELD(Util::String, itemName, ))                                                \
    MESSAGE(KeyPressed, "KEPR",                                                             \
            FIELD(Util::String, key, ))
// clang-format on

#define CORVANE_W2D_INPUT_MESSAGE_FIELD(type, name, ...) type name = type(__VA_ARGS__);

// The fields land in the public section, each with an initialiser built from its type: an empty
// default gives guid = Util::Guid(), and false gives fromInventory = bool(false). The destructor
// is protected, so outside code can't put a message on the stack or delete it directly; instances
// come from Create() and are held by Ptr.
#define CORVANE_W2D_INPUT_MESSAGE_CLASS(cls, fourcc, fields)                                \
    class cls : public Messaging::Message {                                                 \
        CORVANE_DECLARE_CLASS(W2DInputFeature::cls);                                        \
        CORVANE_DECLARE_MSGID                                                               \
    public:                                                                                 \
        cls() = default;                                                                    \
        fields                                                                              \
    protected:                                                                              \
        ~cls() override;                                                                    \
    };

namespace W2DInputFeature {
// Both helper macros have to be defined by this point and are dropped right after, while the table
// stays defined for the source file.
CORVANE_W2D_INPUT_MESSAGES(CORVANE_W2D_INPUT_MESSAGE_CLASS, CORVANE_W2D_INPUT_MESSAGE_FIELD)
} // namespace W2DInputFeature

#undef CORVANE_W2D_INPUT_MESSAGE_CLASS
#undef CORVANE_W2D_INPUT_MESSAGE_FIELD
