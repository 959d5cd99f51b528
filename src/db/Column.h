#pragma once

#include "attr/AttrId.h"

#include <cstdint>

namespace Db {

// One column of a database table: the attribute whose values it holds (its
// name is the column's name), its kind, and whether it exists in the stored
// table yet. A plain record, copied by value.
class Column {
public:
    enum Type : int32_t {
        Default = 0,
        Primary = 1,
        Indexed = 2,
    };

    Column() = default;
    Column(const Attr::AttrId& attrId, Type type) : attrId(attrId), type(type) {}

    Attr::AttrId attrId;
    Type type = Default;
    bool committed = false;
};

} // namespace Db
