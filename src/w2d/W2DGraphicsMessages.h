/*
 * Generates the message classes from a table macro that takes two other macros as parameters: one
 * applied to each message, one to each field. This header passes in a pair that writes class
 * definitions; the matching source file passes in a pair that writes the registration and
 * destructors and expands fields to nothing. Both therefore cover the same messages, and a new
 * entry in the table is enough to declare and register one. The table macro stays defined after
 * this header because the source file expands it again, while the two helpers are undefined at the
 * end.
 */
#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/messaging/Message.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

// The graphics messages: how script actions, properties, views, mini-games
// and the parallax manager ask an entity's graphics to show, hide, fade,
// colour, turn, shake, travel, shift or re-order, and how a timed animation
// reports its end. Plain data handed to the entity's dispatcher; receivers
// compare ids (CheckId(W2DGraphicsFeature::X::MessageId)).
//
// Declared from the one table below, like the game messages:
//   MESSAGE(Class, "CODE", FIELD(type, name, default...) ...)
// An empty default is the type's zero, empty or nil value. A sender makes a
// new message for every animation: the receiver keeps it while it runs.

// clang-format off
#define CORVANE_W2D_GRAPHICS_MESSAGES(MESSAGE, FIELD)                                       \
    MESSAGE(SetVisibilityMsg, "MWFV",                                                       \
            FIELD(bool, faded, false)                                                       \
            FIELD(bool, visible, false)                                                     \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(bool, noForward, false))                                                  \
    MESSAGE(SetColour, "COLO",                                                              \
            FIELD(Math::float4, colour, 0.0f, 0.0f, 0.0f, 0.0f))                            \
    MESSAGE(Rotate, "MROT",                                                                 \
            FIELD(float, duration, 0.0f)                                                    \
            FIELD(float, angle, 0.0f)                                                       \
            FIELD(float, elapsed, 0.0f)                                                     \
            FIELD(Math::float4, pivot, 0.0f, 0.0f, 0.0f, 1.0f)                              \
            FIELD(bool, useOwnPivot, false)                                                 \
            FIELD(bool, keepAngle, false)                                                   \
            FIELD(float, startAngle, 0.0f)                                                  \
            FIELD(Util::Guid, animationKey, ))                                              \
    MESSAGE(Blend, "MBLD",                                                                  \
            FIELD(float, duration, 0.0f)                                                    \
            FIELD(float, elapsed, 0.0f)                                                     \
            FIELD(float, fromValue, 0.0f)                                                   \
            FIELD(float, toValue, 0.0f)                                                     \
            FIELD(Util::Guid, animationKey, ))                                              \
    MESSAGE(Move, "MOVE",                                                                   \
            FIELD(float, duration, 0.0f)                                                    \
            FIELD(float, elapsed, 0.0f)                                                     \
            FIELD(Util::Guid, animationKey, )                                               \
            FIELD(float, offsetX, 0.0f)                                                     \
            FIELD(float, offsetY, 0.0f))                                                    \
    MESSAGE(Scale, "SCAL",                                                                  \
            FIELD(Util::Guid, animationKey, ))                                              \
    MESSAGE(SetPosition, "SETP",                                                            \
            FIELD(Util::Guid, animationKey, )                                               \
            FIELD(Math::float2, start, 0.0f, 0.0f)                                          \
            FIELD(Math::float2, end, 0.0f, 0.0f)                                            \
            FIELD(float, duration, 0.0f)                                                    \
            FIELD(float, elapsed, 0.0f)                                                     \
            FIELD(Math::float4, curve, 0.0f, 0.0f, 0.0f, 0.0f)                              \
            FIELD(bool, isCurve, false))                                                    \
    MESSAGE(MoveXY, "MOXY",                                                                 \
            FIELD(float, dx, 0.0f)                                                          \
            FIELD(float, dy, 0.0f))                                                         \
    MESSAGE(CorvaneMoveXY, "CVMO",                                                          \
            FIELD(float, dx, 0.0f)                                                          \
            FIELD(float, dy, 0.0f))                                                         \
    MESSAGE(AnimationFinished, "ANFI",                                                      \
            FIELD(Util::Guid, animationKey, ))                                              \
    MESSAGE(StartVideo, "WVSR",                                                             \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(StopVideo, "WVST",                                                              \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(PauseVideo, "WVPO",                                                             \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(ResumeVideo, "WVRS",                                                            \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(SetVideo, "WVSE",                                                               \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(Util::String, videoName, )                                                \
            FIELD(bool, returnToIdle, false)                                                \
            FIELD(bool, faded, false))                                                      \
    MESSAGE(SetRenderPriority, "SRPE",                                                      \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(float, priority, 0.0f))                                                   \
    MESSAGE(StopAnimation, "STAN",                                                          \
            FIELD(Util::Guid, animationKey, )                                               \
            FIELD(bool, stopBlend, false))
// clang-format on

#define CORVANE_W2D_GRAPHICS_MESSAGE_FIELD(type, name, ...) type name = type(__VA_ARGS__);

// Turns one table entry into a class. For example, the MoveXY entry becomes a class with the
// members float dx = float(0.0f) and float dy = float(0.0f). The fields of an entry are separated
// by spaces, not commas, so that together they form the single argument named fields. The code
// string is not used here, only where the class is implemented. The destructor is protected, so a
// message cannot live on the stack or be deleted directly and has to be held through Ptr; its body
// comes from the source file's expansion, without which the class would not link.
#define CORVANE_W2D_GRAPHICS_MESSAGE_CLASS(cls, fourcc, fields)                             \
    class cls : public Messaging::Message {                                                 \
        CORVANE_DECLARE_CLASS(W2DGraphicsFeature::cls);                                     \
        CORVANE_DECLARE_MSGID                                                               \
    public:                                                                                 \
        cls() = default;                                                                    \
        fields                                                                              \
    protected:                                                                              \
        ~cls() override;                                                                    \
    };

namespace W2DGraphicsFeature {
// The whole table expands on this one line, so a compile error in an entry may be reported here.
// Field defaults pass through a variadic argument, which lets a colour take four numbers, as in
// Math::float4(0.0f, 0.0f, 0.0f, 0.0f), and an empty default becomes Util::Guid(). A field's type
// must be a single name without a top-level comma, because it is also used as type(...). In the
// table, each line but the last needs its closing backslash, and a line comment would swallow the
// entries after it. Messages with equal fields, such as MoveXY and CorvaneMoveXY, remain separate
// classes.
CORVANE_W2D_GRAPHICS_MESSAGES(CORVANE_W2D_GRAPHICS_MESSAGE_CLASS, CORVANE_W2D_GRAPHICS_MESSAGE_FIELD)
} // namespace W2DGraphicsFeature

#undef CORVANE_W2D_GRAPHICS_MESSAGE_CLASS
#undef CORVANE_W2D_GRAPHICS_MESSAGE_FIELD
