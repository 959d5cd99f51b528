/*
 * Registers the value table's class; its behavior comes from Attr::AttributeTable.
 */
#include "db/ValueTable.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::ValueTable, "VALT", Attr::AttributeTable);

} // namespace Db
