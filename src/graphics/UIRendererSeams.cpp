/*
 * Holds the one seam table, built with empty entries on first use.
 */
#include "graphics/UIRendererSeams.h"

namespace Graphics {

UIRendererSeams& UIRenderer() {
    static UIRendererSeams seams;
    return seams;
}

} // namespace Graphics
