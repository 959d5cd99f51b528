#pragma once

#include "coreui/Win360CoreUIRenderer.h"

namespace CoreUI {

// The UI renderer the graphics handler creates; the main thread's singleton.
class CoreUIRenderer : public Win360CoreUIRenderer {
    CORVANE_DECLARE_CLASS(CoreUI::CoreUIRenderer);
    CORVANE_DECLARE_SINGLETON(CoreUIRenderer)

public:
    CoreUIRenderer();

protected:
    ~CoreUIRenderer() override;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::CoreUIRenderer);
