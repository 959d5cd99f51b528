/*
 * Attaches the code "pafi" and a message id to the class.
 */
#include "ui/ParticleFinished.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::ParticleFinished, "pafi", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::ParticleFinished);

} // namespace CoreUI
