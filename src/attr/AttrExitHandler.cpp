#include "attr/AttrExitHandler.h"

#include "attr/AttributeDefinition.h"

namespace Attr {

namespace {
// Links itself into the exit handler list during static initialisation; the
// list is constant-initialised, so the module order does not matter.
AttrExitHandler attrExitHandler;
} // namespace

void AttrExitHandler::OnExit() {
    AttributeDefinition::DestroyDynamicAttributes();
}

} // namespace Attr
