#pragma once

#include "db/DbFactory.h"

namespace Db {

// The factory of the SQLite classes. Constructing it sets up the SQLite file
// and memory layer and makes it the thread's DbFactory as well.
class Sqlite3Factory : public DbFactory {
    CORVANE_DECLARE_CLASS(Db::Sqlite3Factory);
    CORVANE_DECLARE_SINGLETON(Sqlite3Factory);

public:
    Sqlite3Factory();

    Ptr<Table> CreateTable() override;
    Ptr<Database> CreateDatabase() override;
    Ptr<Command> CreateCommand() override;
    Ptr<Dataset> CreateDataset() override;
    Ptr<FilterSet> CreateFilterSet() override;

protected:
    ~Sqlite3Factory() override;
};

} // namespace Db
