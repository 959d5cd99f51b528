#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "attr/AttributeDefinition.h"
#include "db/Command.h"
#include "db/DbFactory.h"
#include "db/SqlIdentifier.h"
#include "db/Sqlite3Database.h"
#include "db/ValueTable.h"
#include "support/FileContents.h"

// Bad database files for the robustness runs: a small seed file with a column
// of every value type, mutated, opened and read back whole.
namespace DbFuzz {

// The seed: declared attributes, typed columns, an index, a few rows.
inline std::string MakeSeed(const std::string& path) {
    {
        DbTest::RawDb raw(path);
        raw.Exec("PRAGMA page_size=512;"
                 "CREATE TABLE _Attributes (AttrName TEXT, AttrType TEXT, AttrReadWrite INTEGER);"
                 "INSERT INTO _Attributes VALUES ('FuzzColor', 'vector4', 1), ('FuzzCount', 'int', 0),"
                 " ('FuzzNote', 'string', 1), ('FuzzShape', 'matrix44', 1), ('FuzzId', 'guid', 0),"
                 " ('FuzzData', 'blob', 1), ('FuzzFlag', 'bool', 1), ('FuzzScale', 'float', 1);"
                 "CREATE TABLE Things (FuzzCount INTEGER PRIMARY KEY, FuzzNote TEXT, FuzzColor BLOB,"
                 " FuzzShape BLOB, FuzzId BLOB, FuzzData BLOB, FuzzFlag INTEGER, FuzzScale REAL);"
                 "CREATE INDEX Things_FuzzNote ON Things (FuzzNote);"
                 "CREATE TABLE Other (FuzzNote TEXT, FuzzCount INTEGER);");
        for (int i = 0; i < 40; i++) {
            raw.Exec("INSERT INTO Things VALUES (" + std::to_string(i) + ", 'note " + std::to_string(i) +
                     "', randomblob(16), randomblob(64), randomblob(16), randomblob(" + std::to_string(i * 7) +
                     "), " + std::to_string(i % 3) + ", " + std::to_string(i) + ".5);"
                     "INSERT INTO Other VALUES ('other', " + std::to_string(i) + ")");
        }
    }
    return TestSupport::ReadFile(path);
}

// A small deterministic generator, so that a failing case can be made again.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : _state(seed * 2654435761u + 1) {}
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    std::string Mutate(std::string bytes) {
        switch (Next() % 4) {
        case 0:  // a few random bytes
            for (uint32_t n = 1 + Next() % 8; n > 0 && !bytes.empty(); n--) {
                bytes[Next() % bytes.size()] = static_cast<char>(Next());
            }
            break;
        case 1:  // bytes of the header and the first page headers
            for (uint32_t n = 1 + Next() % 4; n > 0 && !bytes.empty(); n--) {
                bytes[Next() % std::min<size_t>(bytes.size(), 1100)] = static_cast<char>(Next());
            }
            break;
        case 2:  // cut short
            bytes.resize(Next() % (bytes.size() + 1));
            break;
        default:  // a block copied over another
            if (bytes.size() > 64) {
                const size_t from = Next() % (bytes.size() - 32);
                const size_t to = Next() % (bytes.size() - 32);
                bytes.replace(to, 32, bytes.substr(from, 32));
            }
            break;
        }
        return bytes;
    }

private:
    uint32_t _state;
};

// Opens the bytes as a database and reads every table through commands: the
// columns that are registered attributes, by their typed reads. The caller
// has the thread's IO server and factory. Fatal errors may end the run; db
// is the caller's, so that it can close what a fatal error left open.
inline void OpenAndReadAll(const std::string& path, const std::string& bytes, Ptr<Db::Sqlite3Database>& db) {
    TestSupport::WriteFile(path, bytes);
    Db::DbFactory* factory = Db::DbFactory::Instance();
    db = factory->CreateDatabase().Cast<Db::Sqlite3Database>();
    db->SetURI(IO::URI(path.c_str()));
    db->SetAccessMode(Db::Database::ReadWriteExisting);
    db->SetIgnoreUnknownColumns(true);
    if (!db->Open()) {
        return;
    }
    for (int t = 0; t < db->GetNumTables(); t++) {
        const Util::String tableName = db->GetTableByIndex(t)->GetName();
        // The stored columns, from SQLite itself.
        std::vector<std::string> columns;
        sqlite3_stmt* info = nullptr;
        const std::string pragma = "SELECT name FROM pragma_table_info(?)";
        if (sqlite3_prepare_v2(db->GetHandle(), pragma.c_str(), -1, &info, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(info, 1, tableName.AsCharPtr(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(info) == SQLITE_ROW) {
                const unsigned char* name = sqlite3_column_text(info, 0);
                if (name != nullptr && Attr::AttributeDefinition::FindByName(reinterpret_cast<const char*>(name))) {
                    columns.emplace_back(reinterpret_cast<const char*>(name));
                }
            }
        }
        sqlite3_finalize(info);
        if (columns.empty()) {
            continue;
        }
        Util::String sql("SELECT ");
        for (size_t c = 0; c < columns.size(); c++) {
            sql.Append(c == 0 ? "" : ",");
            sql.Append(Db::SqlIdentifier::Quote(columns[c].c_str()));
        }
        sql.Append(" FROM ");
        sql.Append(Db::SqlIdentifier::Quote(tableName));
        Ptr<Db::ValueTable> rows = factory->CreateValueTable();
        Ptr<Db::Command> command = factory->CreateCommand();
        command->CompileAndExecute(db, sql, rows.Get());
    }
    db->Close();
}

inline void OpenAndReadAll(const std::string& path, const std::string& bytes) {
    Ptr<Db::Sqlite3Database> db;
    OpenAndReadAll(path, bytes, db);
}

} // namespace DbFuzz
