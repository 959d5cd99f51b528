/*
 * Stores and finds attributes by id, where one index search decides whether SetAttr overwrites or
 * adds and which entry GetAttr returns.
 */
#include "attr/AttributeContainer.h"

#include "foundation/core/Debug.h"

namespace Attr {

void AttributeContainer::SetAttr(const Attribute& attr) {
    const int index = _attrs.FindIndex(attr.GetAttrId());
    if (index != -1) {
        // Same id, so assigning the whole attribute replaces only the value.
        _attrs.ValueAtIndex(index) = attr;
    } else {
        _attrs.Add(attr.GetAttrId(), attr);
    }
}

const Attribute& AttributeContainer::GetAttr(const AttrId& attrId) const {
    const int index = _attrs.FindIndex(attrId);
    // FindIndex answers -1 for an absent id, which must not reach ValueAtIndex.
    if (index == -1) {
        Core::Error("Attr::AttributeContainer::GetAttr(): attr '%s' not found!", attrId.GetName().AsCharPtr());
    }
    return _attrs.ValueAtIndex(index);
}

} // namespace Attr
