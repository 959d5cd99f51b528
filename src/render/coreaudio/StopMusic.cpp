/*
 * Registers a message without data, which the handler turns into the server's StopMusic call.
 */
#include "render/coreaudio/StopMusic.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::StopMusic, "stmu", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::StopMusic);

StopMusic::StopMusic() = default;

StopMusic::~StopMusic() = default;

} // namespace Audio
