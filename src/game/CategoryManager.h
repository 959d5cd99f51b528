#pragma once

#include "db/Dataset.h"
#include "db/ValueTable.h"
#include "foundation/core/Ptr.h"
#include "foundation/util/String.h"

#include <cstdint>

// The categories of game objects with their template and instance tables.
// TODO: only the records exist so far; the manager itself (a Game::Manager
// that loads "_Categories" and the instance rows of a level) comes with the
// game framework's manager base.
class CategoryManager {
public:
    // One category. Copies share the two datasets.
    class Category {
    public:
        Util::String name;
        bool isVirtual = false;
        bool isSpecial = false;
        // May be empty.
        Util::String templateTable;
        // May be empty.
        Util::String instanceTable;
        // All rows of the template table; null without one.
        Ptr<Db::Dataset> templateDataset;
        // The instance rows of the current level; null until a level is loaded.
        Ptr<Db::Dataset> instanceDataset;
    };

    // The handle of one instance (or template) row. Copies share the table.
    class Entry {
    public:
        // No row: an empty name, no table and row -1.
        Entry() = default;
        Entry(const Util::String& category, const Ptr<Db::ValueTable>& valueTable, int32_t row);

        Util::String category;
        Ptr<Db::ValueTable> valueTable;
        int32_t row = -1;
    };
};
