#pragma once

#include "db/FilterSet.h"

namespace Db {

// The filter set's tree as the text of an SQLite WHERE clause: one "?" per
// comparison, bound in the order the comparisons were added. Column names are
// quoted, so a name from a data file can only ever name a column.
class Sqlite3FilterSet : public FilterSet {
    CORVANE_DECLARE_CLASS(Db::Sqlite3FilterSet);

public:
    Sqlite3FilterSet();

    Util::String AsSqlWhere() const override;
    void BindValuesToCommand(const Ptr<Command>& command, int32_t firstIndex) override;

protected:
    ~Sqlite3FilterSet() override;

private:
    static void RecurseBuildWhere(const Node& node, Util::String& text);
};

} // namespace Db
