#pragma once

#include "attr/AttrId.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {
class Reader;
}

namespace Script {

// One script table of the static database, read once and kept: the rows stay
// in an open reader, grouped by the block guid of the key attribute, so that
// building trees never queries the database again. Main thread only.
class ScriptTable : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Script::ScriptTable);

public:
    ScriptTable();

    void SetTableName(const Util::String& tableName);
    void SetKeyAttribute(const Attr::AttrId& keyAttribute) { _keyAttribute = keyAttribute; }
    // Reads every row of the static database's table and groups them; a
    // missing table or database is fatal.
    void Load();
    // Closes the reader and forgets the groups.
    void Clear();
    bool IsLoaded() const { return _loaded; }

    // Position it on a row number of a group and read the row's columns.
    const Ptr<Db::Reader>& GetReader() const { return _reader; }
    bool HasKey(const Util::Guid& blockGuid) const;
    // The block's row numbers, ascending; empty for a guid no row carries.
    const Util::Array<int32_t>& GetRowIndices(const Util::Guid& blockGuid) const;

protected:
    ~ScriptTable() override;

private:
    bool _loaded = false;
    Ptr<Db::Reader> _reader;
    Attr::AttrId _keyAttribute;
    Util::Array<Util::Array<int32_t>> _rowGroups;
    Util::Dictionary<Util::Guid, int32_t> _keyIndex;
};

} // namespace Script

CORVANE_REGISTER_CLASS(Script::ScriptTable);
