/*
 * Registers the common base of the play requests, whose flag starts out true.
 */
#include "render/coreaudio/PlaySoundBase.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::PlaySoundBase, "psba", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::PlaySoundBase);

PlaySoundBase::PlaySoundBase() = default;

PlaySoundBase::~PlaySoundBase() = default;

} // namespace Audio
