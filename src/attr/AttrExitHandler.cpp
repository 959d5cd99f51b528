#include "attr/AttrExitHandler.h"

#include "attr/AttributeDefinition.h"
#include "foundation/core/SysFunc.h"

namespace Attr {

namespace {
// Links itself into the exit handler list during static initialisation; the
// list is constant-initialised, so the module order does not matter.
AttrExitHandler attrExitHandler;

// Process exit destroys the definition registries after every static object.
const bool registryTeardownSet =
    (Core::SysFunc::SetAttributeRegistryTeardown(&AttributeDefinition::DestroyRegistry), true);
} // namespace

void AttrExitHandler::OnExit() {
    AttributeDefinition::DestroyDynamicAttributes();
}

} // namespace Attr
