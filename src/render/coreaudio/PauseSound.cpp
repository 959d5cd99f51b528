/*
 * Registers the message that pauses one sound, or resumes it once SetResume(true) was called.
 */
#include "render/coreaudio/PauseSound.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::PauseSound, "psnd", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::PauseSound);

PauseSound::PauseSound() = default;

PauseSound::~PauseSound() = default;

} // namespace Audio
