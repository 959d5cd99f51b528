/*
 * Creates the database layer's objects behind virtual methods, so a storage engine's factory can
 * replace them. Relations, readers, writers and value tables are made directly, while the other
 * kinds end in a fatal error here. Dataset's constructor calls back into this factory, so it must
 * exist on the thread first.
 */
#include "db/DbFactory.h"

#include "db/Command.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/FilterSet.h"
#include "db/Reader.h"
#include "db/Relation.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::DbFactory, "DBFC", Core::RefCounted);

DbFactory::DbFactory() {
    // Registers this object as the thread's Instance(), which Dataset's constructor looks up.
    CORVANE_CONSTRUCT_SINGLETON;
}

DbFactory::~DbFactory() {
    CORVANE_DESTRUCT_SINGLETON;
}

Core::RefCounted* DbFactory::CreateByClassName(const char* className, const Core::Rtti& base) {
    Core::RefCounted* object = Core::Factory::Instance()->Create(Util::String(className));
    // Creation goes by name alone, so the type is checked here, before a caller casts the result
    // to the class it expects.
    if (!object->IsA(base)) {
        Core::Error("Db::DbFactory: class '%s' is no '%s'!", className, base.GetName().AsCharPtr());
    }
    return object;
}

Ptr<Table> DbFactory::CreateTable() {
    Core::Error("Db::DbFactory::CreateTable() called!");
}

Ptr<Database> DbFactory::CreateDatabase() {
    Core::Error("Db::DbFactory::CreateDatabase() called!");
}

Ptr<Command> DbFactory::CreateCommand() {
    Core::Error("Db::DbFactory::CreateCommand() called!");
}

Ptr<Relation> DbFactory::CreateRelation() {
    return Relation::Create();
}

Ptr<Reader> DbFactory::CreateReader() {
    return Reader::Create();
}

Ptr<Writer> DbFactory::CreateWriter() {
    return Writer::Create();
}

Ptr<Dataset> DbFactory::CreateDataset() {
    Core::Error("Db::DbFactory::CreateDataset() called!");
}

Ptr<ValueTable> DbFactory::CreateValueTable() {
    return ValueTable::Create();
}

Ptr<FilterSet> DbFactory::CreateFilterSet() {
    Core::Error("Db::DbFactory::CreateFilterSet() called!");
}

} // namespace Db
