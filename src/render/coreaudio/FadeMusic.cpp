/*
 * Registers the music fade request as a message class with its id.
 */
#include "render/coreaudio/FadeMusic.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::FadeMusic, "famu", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::FadeMusic);

FadeMusic::FadeMusic() = default;

FadeMusic::~FadeMusic() = default;

} // namespace Audio
