#pragma once

#include "attr/AttrId.h"
#include "attr/AttributeTable.h"
#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"

#include <initializer_list>
#include <vector>

namespace AttrTest {

// A table with the columns in order, each tracked as new.
inline Ptr<Attr::AttributeTable> MakeTable(std::initializer_list<Attr::AttrId> columns) {
    Ptr<Attr::AttributeTable> table = Attr::AttributeTable::Create();
    for (const Attr::AttrId& id : columns) {
        table->AddColumn(id, true);
    }
    return table;
}

inline std::vector<int> ToVector(const Util::Array<int>& values) {
    return std::vector<int>(values.begin(), values.end());
}

} // namespace AttrTest
