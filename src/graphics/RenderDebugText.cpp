/*
 * Defines the runtime class and message id behind the debug-text message.
 */
#include "graphics/RenderDebugText.h"

namespace Debug {

CORVANE_IMPLEMENT_CLASS(Debug::RenderDebugText, "rdtx", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Debug::RenderDebugText);

} // namespace Debug
