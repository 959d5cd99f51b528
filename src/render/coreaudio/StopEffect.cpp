/*
 * Registers a message without data, which the handler turns into the server's StopEffect call.
 */
#include "render/coreaudio/StopEffect.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::StopEffect, "stef", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::StopEffect);

StopEffect::StopEffect() = default;

StopEffect::~StopEffect() = default;

} // namespace Audio
