#include "db/Sqlite3Factory.h"

#include "db/Dataset.h"
#include "db/FilterSet.h"
#include "db/Sqlite3Command.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Os.h"
#include "db/Table.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3Factory, "S3FC", Db::DbFactory);

Sqlite3Factory::Sqlite3Factory() {
    Sqlite3Os::Setup();
    CORVANE_CONSTRUCT_SINGLETON;
}

Sqlite3Factory::~Sqlite3Factory() {
    CORVANE_DESTRUCT_SINGLETON;
}

// The table, dataset and filter set classes are created by name, so the
// factory does not depend on their code.
Ptr<Table> Sqlite3Factory::CreateTable() {
    return static_cast<Table*>(CreateByClassName("Db::Sqlite3Table", Table::RTTI));
}

Ptr<Database> Sqlite3Factory::CreateDatabase() {
    return Sqlite3Database::Create();
}

Ptr<Command> Sqlite3Factory::CreateCommand() {
    return Sqlite3Command::Create();
}

Ptr<Dataset> Sqlite3Factory::CreateDataset() {
    return static_cast<Dataset*>(CreateByClassName("Db::Sqlite3Dataset", Dataset::RTTI));
}

Ptr<FilterSet> Sqlite3Factory::CreateFilterSet() {
    return static_cast<FilterSet*>(CreateByClassName("Db::Sqlite3FilterSet", FilterSet::RTTI));
}

} // namespace Db
