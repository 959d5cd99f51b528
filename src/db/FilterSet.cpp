#include "db/FilterSet.h"

#include "db/Command.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::FilterSet, "DBFS", Core::RefCounted);

Util::String FilterSet::AsSqlWhere() const {
    Core::Error("Db::FilterSet::AsSqlWhere() called!");
}

void FilterSet::BindValuesToCommand(const Ptr<Command>&, int32_t) {
    Core::Error("Db::FilterSet::BindValuesToCommand() called!");
}

} // namespace Db
