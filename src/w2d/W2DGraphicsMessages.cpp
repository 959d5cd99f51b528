#include "w2d/W2DGraphicsMessages.h"

// Building the class objects here registers every graphics message with the
// factory during static initialisation, by name and by code.
#define CORVANE_W2D_GRAPHICS_MESSAGE_IMPLEMENT(cls, fourcc, fields)                         \
    CORVANE_IMPLEMENT_CLASS(W2DGraphicsFeature::cls, fourcc, Messaging::Message);           \
    CORVANE_IMPLEMENT_MSGID(W2DGraphicsFeature::cls)                                        \
    W2DGraphicsFeature::cls::~cls() = default;

#define CORVANE_W2D_GRAPHICS_MESSAGE_NO_FIELD(type, name, ...)

CORVANE_W2D_GRAPHICS_MESSAGES(CORVANE_W2D_GRAPHICS_MESSAGE_IMPLEMENT, CORVANE_W2D_GRAPHICS_MESSAGE_NO_FIELD)

#undef CORVANE_W2D_GRAPHICS_MESSAGE_IMPLEMENT
#undef CORVANE_W2D_GRAPHICS_MESSAGE_NO_FIELD
