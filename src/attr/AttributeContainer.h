#pragma once

#include "attr/AttrId.h"
#include "attr/Attribute.h"
#include "foundation/util/Dictionary.h"

namespace Attr {

// A small keyed set of attributes, at most one per id, kept in id order and
// found by binary search on the ids. It owns its attributes.
class AttributeContainer {
public:
    AttributeContainer() = default;

    bool HasAttr(const AttrId& attrId) const { return _attrs.Contains(attrId); }
    // Replaces the value of an attribute already held, else adds a copy.
    void SetAttr(const Attribute& attr);
    // An absent id is fatal: callers that may meet one ask HasAttr first.
    const Attribute& GetAttr(const AttrId& attrId) const;
    void Clear() { _attrs.Clear(); }
    // For iteration; the order is the id order, not the order of setting.
    const Util::Dictionary<AttrId, Attribute>& GetAttributes() const { return _attrs; }

private:
    Util::Dictionary<AttrId, Attribute> _attrs;
};

} // namespace Attr
