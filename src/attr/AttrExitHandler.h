#pragma once

#include "foundation/core/ExitHandler.h"

namespace Attr {

// Deletes the dynamic attribute definitions when the process exits, before
// the static objects go; the registry itself goes last
// (AttributeDefinition::DestroyRegistry).
class AttrExitHandler : public Core::ExitHandler {
public:
    void OnExit() override;
};

} // namespace Attr
