#pragma once

#include "foundation/util/String.h"

namespace Db {

// Table, column, index and alias names in SQL text. Names come from data
// files, the player's own database among them, so every name is quoted
// rather than pasted in, and names read from a file must be plain
// identifiers before any statement uses them.
class SqlIdentifier {
public:
    // The name between double quotes, inner double quotes doubled: SQLite
    // then reads exactly this name, whatever it holds.
    static Util::String Quote(const Util::String& name);
    // A letter or '_', then letters, digits or '_'; not empty.
    static bool IsPlain(const Util::String& name);
};

} // namespace Db
