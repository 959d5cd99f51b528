/*
 * Registers a message without data; its id alone makes the handler call StopAllSounds.
 */
#include "render/coreaudio/StopAllSounds.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::StopAllSounds, "stas", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::StopAllSounds);

StopAllSounds::StopAllSounds() = default;

StopAllSounds::~StopAllSounds() = default;

} // namespace Audio
