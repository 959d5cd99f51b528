/*
 * Registers the pause message; one left untouched asks for a pause, not a resume.
 */
#include "render/coreaudio/PauseAllSounds.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::PauseAllSounds, "paso", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::PauseAllSounds);

PauseAllSounds::PauseAllSounds() = default;

PauseAllSounds::~PauseAllSounds() = default;

} // namespace Audio
