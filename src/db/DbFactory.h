#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"

namespace Db {

class Command;
class Database;
class Dataset;
class FilterSet;
class Reader;
class Relation;
class Table;
class ValueTable;
class Writer;

// Makes every object of the database layer, so that its users never name
// the storage engine. A per-thread singleton: the object constructed on a
// thread is that thread's Instance() until it is destroyed. The base class
// makes only what needs no storage engine; the rest are fatal stubs the
// SQLite factory overrides.
class DbFactory : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::DbFactory);
    CORVANE_DECLARE_SINGLETON(DbFactory);

public:
    DbFactory();

    virtual Ptr<Table> CreateTable();
    virtual Ptr<Database> CreateDatabase();
    virtual Ptr<Command> CreateCommand();
    virtual Ptr<Relation> CreateRelation();
    virtual Ptr<Reader> CreateReader();
    virtual Ptr<Writer> CreateWriter();
    virtual Ptr<Dataset> CreateDataset();
    virtual Ptr<ValueTable> CreateValueTable();
    virtual Ptr<FilterSet> CreateFilterSet();

protected:
    ~DbFactory() override;

    // A new object of the registered class, which must derive from base.
    static Core::RefCounted* CreateByClassName(const char* className, const Core::Rtti& base);
};

} // namespace Db
