/*
 * Registers the play request; one left untouched asks for music that does not loop.
 */
#include "render/coreaudio/PlayWave.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::PlayWave, "pwav", Audio::PlaySoundBase);
CORVANE_IMPLEMENT_MSGID(Audio::PlayWave);

PlayWave::PlayWave() = default;

PlayWave::~PlayWave() = default;

} // namespace Audio
