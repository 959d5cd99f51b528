#include "db/Command.h"

#include "db/Database.h"
#include "db/ValueTable.h"

namespace Db {

Command::Command() = default;

Command::~Command() = default;

bool Command::Compile(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable) {
    _database = database;
    _sqlText = sqlText;
    _valueTable = valueTable;
    return true;
}

bool Command::CompileAndExecute(const Ptr<Database>& database, const Util::String& sqlText,
                                ValueTable* valueTable) {
    if (!Compile(database, sqlText, valueTable)) {
        return false;
    }
    return Execute();
}

void Command::ReleaseValueTable() {
    _valueTable = nullptr;
}

} // namespace Db
