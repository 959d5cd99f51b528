/*
 * Registers the ambient fade request as a message class with its own id.
 */
#include "render/coreaudio/FadeAmbient.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::FadeAmbient, "faam", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::FadeAmbient);

FadeAmbient::FadeAmbient() = default;

FadeAmbient::~FadeAmbient() = default;

} // namespace Audio
