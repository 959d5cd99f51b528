#include "gameplay/W2DInputMessages.h"

// Building the class objects here registers every input message with the
// factory during static initialisation, by name and by code.
#define CORVANE_W2D_INPUT_MESSAGE_IMPLEMENT(cls, fourcc, fields)                            \
    CORVANE_IMPLEMENT_CLASS(W2DInputFeature::cls, fourcc, Messaging::Message);              \
    CORVANE_IMPLEMENT_MSGID(W2DInputFeature::cls)                                           \
    W2DInputFeature::cls::~cls() = default;

#define CORVANE_W2D_INPUT_MESSAGE_NO_FIELD(type, name, ...)

CORVANE_W2D_INPUT_MESSAGES(CORVANE_W2D_INPUT_MESSAGE_IMPLEMENT, CORVANE_W2D_INPUT_MESSAGE_NO_FIELD)

#undef CORVANE_W2D_INPUT_MESSAGE_IMPLEMENT
#undef CORVANE_W2D_INPUT_MESSAGE_NO_FIELD
