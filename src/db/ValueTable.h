#pragma once

#include "attr/AttributeTable.h"

namespace Db {

// The rows a query returns and the rows a table commits: an attribute table
// whose change tracking tells the SQLite table what to insert, update and
// delete.
class ValueTable : public Attr::AttributeTable {
    CORVANE_DECLARE_CLASS(Db::ValueTable);

public:
    ValueTable() = default;

protected:
    ~ValueTable() override = default;
};

} // namespace Db
