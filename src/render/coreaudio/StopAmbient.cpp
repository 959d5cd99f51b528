/*
 * Registers a message without data, which the handler turns into the server's StopAmbient call.
 */
#include "render/coreaudio/StopAmbient.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::StopAmbient, "stam", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::StopAmbient);

StopAmbient::StopAmbient() = default;

StopAmbient::~StopAmbient() = default;

} // namespace Audio
