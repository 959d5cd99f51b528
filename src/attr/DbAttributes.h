#pragma once

#include "attr/AttributeDefinition.h"

// The database layer's own attributes. Each identifier is the attribute's
// name, so code names them as the tables do: Attr::AttrName, Attr::cid.
//
// The read-only ones name the result columns of SQLite's schema queries
// (table list, table columns, indices, index columns): every result column of
// a query becomes a value-table column through an id built from its name, so
// these names must be registered.

namespace Attr {

// The build stamp row of the "_Version_" table.
extern const AttributeDefinition Version;

// The columns of a database's "_Attributes" table.
extern const AttributeDefinition AttrName;
extern const AttributeDefinition AttrType;
extern const AttributeDefinition AttrReadWrite;
// Declared for the table's layout; nothing reads it.
extern const AttributeDefinition AttrDynamic;

// Result columns of the schema queries.
extern const AttributeDefinition name;
extern const AttributeDefinition type;
extern const AttributeDefinition cid;
extern const AttributeDefinition notnull;
extern const AttributeDefinition dflt_value;
extern const AttributeDefinition pk;
extern const AttributeDefinition seq;
extern const AttributeDefinition unique;
extern const AttributeDefinition seqno;

} // namespace Attr
