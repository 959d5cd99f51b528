/*
 * Supplies the runtime class definition for the inline event handler base.
 */
#include "graphics/DisplayEventHandler.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::DisplayEventHandler, "DSEH", Core::RefCounted);

} // namespace CoreGraphics
