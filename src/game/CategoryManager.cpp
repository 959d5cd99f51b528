#include "game/CategoryManager.h"

CategoryManager::Entry::Entry(const Util::String& category, const Ptr<Db::ValueTable>& valueTable, int32_t row)
    : category(category), valueTable(valueTable), row(row) {}
