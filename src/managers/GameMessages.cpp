#include "managers/GameMessages.h"

// Building the class objects here registers every game message with the
// factory during static initialisation, by name and by code.
#define CORVANE_GAME_MESSAGE_IMPLEMENT(cls, fourcc, fields)                                 \
    CORVANE_IMPLEMENT_CLASS(W2DGameFeature::cls, fourcc, Messaging::Message);               \
    CORVANE_IMPLEMENT_MSGID(W2DGameFeature::cls)                                            \
    W2DGameFeature::cls::~cls() = default;

#define CORVANE_GAME_MESSAGE_NO_FIELD(type, name, ...)

CORVANE_GAME_MESSAGES(CORVANE_GAME_MESSAGE_IMPLEMENT, CORVANE_GAME_MESSAGE_NO_FIELD)

#undef CORVANE_GAME_MESSAGE_IMPLEMENT
#undef CORVANE_GAME_MESSAGE_NO_FIELD
