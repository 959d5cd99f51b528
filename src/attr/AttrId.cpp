/*
 * Resolves an attribute name to its registered definition and raises an error for unknown names.
 */
#include "attr/AttrId.h"

namespace Attr {

AttrId::AttrId(const Util::String& name) : _definition(AttributeDefinition::FindByName(name)) {
    if (!_definition) {
        Core::Error("AttrId::AttrId(): invalid attribute name '%s'\n", name.AsCharPtr());
    }
}

} // namespace Attr
