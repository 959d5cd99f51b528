/*
 * Turns SQL text and XML files into the data tree a game reads, and refuses to publish data that
 * breaks a rule. BuildTree drives the whole run: it builds each database in a staging folder,
 * checks the databases against each other, the blueprints and the scripts, and then moves them
 * into place. BuildDatabase runs the SQL one statement at a time, so a message can name the file
 * and line at fault. Checks report through Fail, which keeps the first message and returns false;
 * the row origins noted while building are handed on to the reference check.
 */
#include "tools/databuilder/DataBuilder.h"

#include "tools/databuilder/ReferenceCheck.h"

#include "attr/AttributeDefinition.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Sqlite3Factory.h"
#include "db/ValueTable.h"
#include "foundation/core/Factory.h"
#include "foundation/util/Guid.h"
#include "io/IoServer.h"
#include "io/XmlReader.h"
#include "script/Action.h"
#include "script/Condition.h"
#include "script/ScriptStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace DataTool {

namespace {

// Accepts a letter or underscore followed by letters, digits and underscores, so "_Categories"
// passes while "2nd" and the empty name fail. BuildDatabase pastes table names between double
// quotes in later queries and relies on this. The casts matter because the character functions are
// undefined for negative char values.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// An unreadable file gives ok = false and an empty text; an empty file gives the same text with ok
// = true, so callers must look at ok. Binary mode keeps the bytes as they are, without line end
// conversion.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Narrows to a 32-bit float and writes the lowest byte first, whatever the byte order of the
// machine. For 1.0 the bits are 3F800000 and the bytes 00 00 80 3F.
void AppendFloat(std::string& bytes, double value) {
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
    for (int i = 0; i < 4; i++) {
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// SQL functions: each checks its arguments and answers a blob.
void SqlFloats(sqlite3_context* context, int argc, sqlite3_value** argv, int count, bool translation) {
    std::string bytes;
    if (argc != count) {
        sqlite3_result_error(context, "wrong number of arguments", -1);
        return;
    }
    std::vector<double> values;
    for (int i = 0; i < argc; i++) {
        // The type is tested first because sqlite3_value_double turns NULL and unreadable text
        // into 0, which would store a wrong number without any error.
        const int type = sqlite3_value_type(argv[i]);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
            sqlite3_result_error(context, "arguments must be numbers", -1);
            return;
        }
        values.push_back(sqlite3_value_double(argv[i]));
    }
    // Expands x, y, z to a 4 x 4 matrix with ones on the diagonal and the offset in the last row:
    // translation(10, 20, 5) ends in 10, 20, 5, 1. The right-hand list is complete before the
    // assignment replaces the old values.
    if (translation) {
        values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, values[0], values[1], values[2], 1};
    }
    for (double v : values) {
        AppendFloat(bytes, v);
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the local string is gone when the
    // function returns.
    sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void SqlFloat4(sqlite3_context* c, int argc, sqlite3_value** argv) { SqlFloats(c, argc, argv, 4, false); }
void SqlMatrix44(sqlite3_context* c, int argc, sqlite3_value** argv) { SqlFloats(c, argc, argv, 16, false); }
void SqlTranslation(sqlite3_context* c, int argc, sqlite3_value** argv) { SqlFloats(c, argc, argv, 3, true); }

// Takes the form of 36 characters with dashes at positions 8, 13, 18 and 23 and hex digits
// elsewhere. NULL counts as an empty text and is refused like any other wrong length. The form is
// checked before the conversion, so a mistyped guid stops the build with its text in the message.
void SqlGuid(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string guidText = text != nullptr ? text : "";
    bool wellFormed = guidText.size() == 36;
    for (size_t i = 0; wellFormed && i < guidText.size(); i++) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        wellFormed = dash ? guidText[i] == '-' : std::isxdigit(static_cast<unsigned char>(guidText[i])) != 0;
    }
    if (!wellFormed) {
        const std::string message = "bad guid text '" + guidText + "'";
        sqlite3_result_error(context, message.c_str(), -1);
        return;
    }
    const Util::Guid guid = Util::Guid::FromStringStatic(Util::String(guidText.c_str()));
    const unsigned char* bytes = nullptr;
    const int size = guid.AsBinary(bytes);
    sqlite3_result_blob(context, bytes, size, SQLITE_TRANSIENT);
}

// The line of the first character of the statement that starts at offset,
// past blanks and "--" comments.
int LineAt(const std::string& text, size_t offset) {
    while (offset < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[offset]))) {
            offset++;
        } else if (text.compare(offset, 2, "--") == 0) {
            // Moves to the line break itself, which the next round skips as a blank. A comment on
            // the last line has no break and ends the search at the end of the text.
            offset = text.find('\n', offset);
            if (offset == std::string::npos) {
                offset = text.size();
            }
        } else {
            break;
        }
    }
    // Lines count from 1. For the text "\n\n-- a\nCREATE" and offset 0 the search stops at offset
    // 7, with three line breaks before it, so the answer is 4.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// A table's entries stand in the order of its columns, so entry c is column c of a SELECT *, or c
// + 1 when the rowid is selected in front.
struct ColumnInfo {
    std::string name;
    const Attr::AttributeDefinition* definition;
};

struct TableInfo {
    std::string origin;  // "file:line" of the statement that made the table
    // The highest rowid whose cells have been checked; the check after the next statement starts
    // above it.
    sqlite3_int64 checkedRowId = 0;
    std::vector<ColumnInfo> columns;
};

// The rows written so far, to find where each cell came from and to see a
// row vanish: a key that replaces on conflict deletes the earlier row without
// a word (and without telling the update hook).
struct TrackedRow {
    std::vector<std::string> cells;  // each cell as its type and bytes
    std::string key;                 // the primary key's cells, as text
};

struct TrackedTable {
    // Kept apart from keyColumns because a table without a primary key leaves that list empty even
    // after it was read.
    bool keyRead = false;
    std::vector<std::string> keyColumns;
    std::map<sqlite3_int64, TrackedRow> rows;
    // From the text of a key to the rowid that holds it now. It has to follow deletes and key
    // changes, or a key that became free would later be reported as a repeat.
    std::map<std::string, sqlite3_int64> keys;
};

// What the update hook saw one statement do, in order.
struct DataBuilderWrites {
    struct Write {
        int op;
        std::string table;
        sqlite3_int64 rowid;
    };
    std::vector<Write> writes;
};

// Notes the write and does nothing else: SQLite forbids an update hook to use the connection that
// called it, so the rows are read after the statement has finished. The table name is copied into
// a string, as the pointer is good for the length of the call.
void DataBuilderOnWrite(void* context, int op, const char*, const char* table, sqlite3_int64 rowid) {
    static_cast<DataBuilderWrites*>(context)->writes.push_back({op, table, rowid});
}

// The type number in front keeps values apart that have the same text: the integer 1 gives "1:1"
// and the text '1' gives "3:1". The size is asked for after the text or blob was fetched, because
// fetching text may convert the value and change its length.
std::string CellBytes(sqlite3_stmt* row, int column) {
    const int type = sqlite3_column_type(row, column);
    const char* bytes = type == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(row, column))
                                            : reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const int size = sqlite3_column_bytes(row, column);
    return std::to_string(type) + ":" + (bytes != nullptr ? std::string(bytes, static_cast<size_t>(size)) : "");
}

// A key cell as a reader would name it: text as it is, a 16-byte blob as its Guid.
std::string KeyText(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_BLOB &&
        sqlite3_column_bytes(row, column) == Util::Guid::kSizeBytes) {
        return Util::Guid(static_cast<const unsigned char*>(sqlite3_column_blob(row, column)), Util::Guid::kSizeBytes)
            .AsString()
            .AsCharPtr();
    }
    const unsigned char* text = sqlite3_column_text(row, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Runs one query and hands every row to the callback.
template <class ROW>
bool Query(sqlite3* db, const std::string& sql, ROW onRow) {
    // False means that the statement did not compile, for example because a table or column is
    // missing, or that it failed while running. sqlite3_finalize repeats the error of the last
    // step, so the loop needs no test of its own. The callback cannot end the loop early; callers
    // that have failed let the remaining rows pass by.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        onRow(statement);
    }
    return sqlite3_finalize(statement) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// A level of a close-up group names its pieces in "LevelInfo": a main level
// "childs=" and its close-ups separated by ";", each close-up "root=" and its
// main level. Every named piece is a level whose own info names this one
// back; the parts panel builds its pictures for the whole group. Empty: the
// level is a group of its own.
std::string LevelInfoProblem(sqlite3* db, const TableInfo& levels) {
    bool hasInfo = false;
    for (const ColumnInfo& column : levels.columns) {
        hasInfo = hasInfo || column.name == "LevelInfo";
    }
    if (!hasInfo) {
        return "";
    }
    std::map<std::string, std::string> infos;
    Query(db, "SELECT Id, LevelInfo FROM _Instance_Levels ORDER BY rowid",
          [&](sqlite3_stmt* row) { infos[ColumnText(row, 0)] = ColumnText(row, 1); });
    // Splits at ";" and keeps empty pieces: "a;b" gives two names, "a;" gives "a" and an empty
    // name, and an empty list gives one empty name. The loop ends because start moves past the end
    // of the text after the last piece.
    auto pieces = [](const std::string& list) {
        std::vector<std::string> names;
        size_t start = 0;
        while (start <= list.size()) {
            const size_t end = std::min(list.find(';', start), list.size());
            names.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return names;
    };
    // Both directions are checked. With "hall" holding "childs=desk;safe", the levels "desk" and
    // "safe" must each hold exactly "root=hall", and a level with "root=hall" must appear in the
    // list of "hall". The numbers 5 and 7 below are the lengths of the two prefixes.
    for (const auto& [level, info] : infos) {
        const std::string of = "the LevelInfo '" + info + "' of level '" + level + "'";
        if (info.empty()) {
            continue;
        }
        if (info.rfind("root=", 0) == 0) {
            const std::string root = info.substr(5);
            const auto found = infos.find(root);
            if (found == infos.end() || found->second.rfind("childs=", 0) != 0) {
                return of + " names no main level of a group";
            }
            const std::vector<std::string> children = pieces(found->second.substr(7));
            if (std::find(children.begin(), children.end(), level) == children.end()) {
                return of + ": '" + root + "' does not list it";
            }
        } else if (info.rfind("childs=", 0) == 0) {
            for (const std::string& child : pieces(info.substr(7))) {
                const auto found = infos.find(child);
                if (found == infos.end() || found->second != "root=" + level) {
                    return of + ": '" + child + "' is no close-up of it";
                }
            }
        } else {
            return of + " is neither empty, \"childs=<levels>\" nor \"root=<level>\"";
        }
    }
    return "";
}

// The spelling must match exactly, so "INT", "integer" or a column without a type is refused.
// Guids, vectors and matrices are all stored as BLOB; CellProblem tells them apart by their size.
bool DeclaredTypeFits(const std::string& declared, Attr::ValueType type) {
    using Type = Attr::ValueType;
    if (declared == "INTEGER") {
        return type == Type::Int || type == Type::Bool;
    }
    if (declared == "REAL") {
        return type == Type::Float;
    }
    if (declared == "TEXT") {
        return type == Type::String;
    }
    if (declared == "BLOB") {
        return type == Type::Guid || type == Type::Float4 || type == Type::Matrix44 || type == Type::Blob;
    }
    return false;
}

// What is wrong with one stored cell of the attribute's type; empty when fine.
std::string CellProblem(sqlite3_stmt* row, int column, Attr::ValueType type) {
    using Type = Attr::ValueType;
    const int stored = sqlite3_column_type(row, column);
    // An empty cell is accepted for every type.
    if (stored == SQLITE_NULL) {
        return "";
    }
    switch (type) {
    case Type::Bool:
        // Masking out the lowest bit leaves zero for 0 and 1 alone: 2 keeps its second bit and
        // fails. The value is read with 64 bits, so a large number cannot be cut down to one that
        // looks valid.
        if (stored != SQLITE_INTEGER || (sqlite3_column_int64(row, column) & ~sqlite3_int64(1)) != 0) {
            return "a bool must be 0 or 1";
        }
        return "";
    case Type::Int: return stored == SQLITE_INTEGER ? "" : "not an integer";
    case Type::Float: return stored == SQLITE_FLOAT || stored == SQLITE_INTEGER ? "" : "not a number";
    case Type::String: return stored == SQLITE_TEXT ? "" : "not a text";
    case Type::Guid:
    case Type::Float4:
    case Type::Matrix44: {
        // A matrix is 16 floats of 4 bytes; a vector of 4 floats and a Guid both take 16 bytes.
        const int expected = type == Type::Matrix44 ? 64 : 16;
        if (stored != SQLITE_BLOB || sqlite3_column_bytes(row, column) != expected) {
            return "must be a blob of " + std::to_string(expected) + " bytes";
        }
        return "";
    }
    default: return stored == SQLITE_BLOB ? "" : "not a blob";
    }
}

// Compares one cell the engine read with what SQLite holds.
bool SameCell(const Db::ValueTable& table, int column, int row, sqlite3_stmt* raw, int rawColumn) {
    using Type = Attr::ValueType;
    switch (table.GetColumnValueType(column)) {
    case Type::Int: return table.GetInt(column, row) == sqlite3_column_int(raw, rawColumn);
    case Type::Bool: return table.GetBool(column, row) == (sqlite3_column_int(raw, rawColumn) != 0);
    // SQLite holds a double and the engine a float, so the double is narrowed first. Compared
    // unnarrowed, a value like 0.1 would look different.
    case Type::Float: return table.GetFloat(column, row) == static_cast<float>(sqlite3_column_double(raw, rawColumn));
    case Type::String: return std::string(table.GetString(column, row).AsCharPtr()) == ColumnText(raw, rawColumn);
    case Type::Guid: {
        const unsigned char* bytes = nullptr;
        const int size = table.GetGuid(column, row).AsBinary(bytes);
        // A NULL has no bytes to compare; the engine is expected to answer with an invalid Guid
        // for it.
        if (sqlite3_column_type(raw, rawColumn) == SQLITE_NULL) {
            return !table.GetGuid(column, row).IsValid();
        }
        return size == sqlite3_column_bytes(raw, rawColumn) &&
               std::memcmp(bytes, sqlite3_column_blob(raw, rawColumn), size) == 0;
    }
    case Type::Float4:
    case Type::Matrix44: {
        if (sqlite3_column_type(raw, rawColumn) == SQLITE_NULL) {
            return true;
        }
        const float* stored = static_cast<const float*>(sqlite3_column_blob(raw, rawColumn));
        const int count = table.GetColumnValueType(column) == Type::Float4 ? 4 : 16;
        float values[16];
        if (count == 4) {
            const Math::float4 v = table.GetFloat4(column, row);
            values[0] = v.x(), values[1] = v.y(), values[2] = v.z(), values[3] = v.w();
        } else {
            const Math::matrix44 m = table.GetMatrix44(column, row);
            std::memcpy(values, &m, sizeof(values));
        }
        // Compares bits and not numbers, so 0 and -0 count as different. What was stored must come
        // back byte for byte.
        return std::memcmp(values, stored, count * sizeof(float)) == 0;
    }
    default: return true;
    }
}

// Opens a built database read-only; null (and closed) when it cannot.
sqlite3* DataBuilderOpenReadOnly(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 usually hands out a connection even when it fails, and that one has to
        // be closed too. Closing a null pointer does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// One bound text parameter, the rows to the callback; false when it cannot run.
template <class ROW>
bool DataBuilderQueryWith(sqlite3* db, const std::string& sql, const std::string& text, ROW onRow) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(statement, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        onRow(statement);
    }
    return sqlite3_finalize(statement) == SQLITE_OK;
}

// What keeps the table from being a level's instance table; empty when fine.
// The replacing key is tried, not parsed: the table's statement runs in a
// scratch database that takes one Guid twice.
std::string DataBuilderInstanceTableProblem(sqlite3* game, const std::string& table) {
    std::string createSql;
    DataBuilderQueryWith(game, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", table,
                         [&](sqlite3_stmt* row) { createSql = ColumnText(row, 0); });
    if (createSql.empty()) {
        return "is not in the game database";
    }
    bool hasLevel = false;
    std::vector<std::string> keys;
    DataBuilderQueryWith(game, "SELECT name, pk FROM pragma_table_info(?)", table, [&](sqlite3_stmt* row) {
        const std::string column = ColumnText(row, 0);
        hasLevel = hasLevel || column == "_Level";
        if (sqlite3_column_int(row, 1) != 0) {
            keys.push_back(column);
        }
    });
    if (!hasLevel) {
        return "has no column _Level";
    }
    // A key made of several columns is refused as well, even when Guid is one of them.
    if (keys.size() != 1 || keys[0] != "Guid") {
        return "needs Guid as its primary key";
    }
    sqlite3* scratch = nullptr;
    sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The first insert has to succeed so that the second meets its key. With a plain primary key
    // the second one ends in a constraint error; with a replacing key it goes through. The scratch
    // database lives in memory and the game database is left as it was.
    const std::string insert = "INSERT INTO " + Quoted(table) + " (Guid) VALUES (x'00')";
    const bool replaces = sqlite3_exec(scratch, createSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_exec(scratch, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_exec(scratch, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(scratch);
    return replaces ? "" : "needs its Guid key to replace on conflict (PRIMARY KEY ON CONFLICT REPLACE)";
}

// Records where the rows one statement wrote came from. Answers why a row
// vanished under a repeated key (a key that replaces on conflict drops the
// earlier row silently), or an empty text.
std::string TrackWrites(sqlite3* db, const std::vector<DataBuilderWrites::Write>& writes, const std::string& origin,
                        std::map<std::string, TrackedTable>& tracked, RowOrigins& origins) {
    for (const DataBuilderWrites::Write& write : writes) {
        TrackedTable& table = tracked[write.table];
        // The row as it was before this statement, or end() for a new one. The entry is replaced
        // at the very end of the round, because the steps between compare the old cells and key
        // with the new ones.
        const auto known = table.rows.find(write.rowid);
        if (write.op == SQLITE_DELETE) {
            if (known != table.rows.end()) {
                const auto key = table.keys.find(known->second.key);
                // The key is released if it still points to this row; another row may have taken
                // it over in the meantime.
                if (key != table.keys.end() && key->second == write.rowid) {
                    table.keys.erase(key);
                }
                table.rows.erase(known);
            }
            origins[write.table].erase(write.rowid);
            continue;
        }
        if (!table.keyRead) {
            table.keyRead = true;
            std::map<int, std::string> keyColumns;  // by their place in the key
            // Column 5 of table_info is the place in the primary key, counted from 1, and 0 for
            // other columns; column 1 is the name. The map puts the columns of a joined key in the
            // order of the key.
            Query(db, "PRAGMA table_info(" + Quoted(write.table) + ")", [&](sqlite3_stmt* column) {
                if (sqlite3_column_int(column, 5) > 0) {
                    keyColumns[sqlite3_column_int(column, 5)] = ColumnText(column, 1);
                }
            });
            for (const auto& [place, name] : keyColumns) {
                table.keyColumns.push_back(name);
            }
        }
        TrackedRow now;
        std::vector<std::string> names;
        // The statement has finished, so this is the row's final state, even when the statement
        // wrote it several times.
        Query(db, "SELECT * FROM " + Quoted(write.table) + " WHERE rowid = " + std::to_string(write.rowid),
              [&](sqlite3_stmt* row) {
                  for (int c = 0; c < sqlite3_column_count(row); c++) {
                      names.push_back(sqlite3_column_name(row, c));
                      now.cells.push_back(CellBytes(row, c));
                      if (std::find(table.keyColumns.begin(), table.keyColumns.end(), names.back()) !=
                          table.keyColumns.end()) {
                          if (!now.key.empty()) {
                              now.key += '|';
                          }
                          now.key += KeyText(row, c);
                      }
                  }
              });
        if (names.empty()) {
            continue;  // deleted again by the same statement
        }
        std::string keyNames;
        for (const std::string& name : table.keyColumns) {
            if (!keyNames.empty()) {
                keyNames += ", ";
            }
            keyNames += name;
        }
        // Two signs of a lost row. Another rowid may already hold the key: if row 3 is 'hall' and
        // row 7 arrives as 'hall', row 3 would vanish. Or an insert hits a rowid that is already
        // known, which happens when the key is the rowid itself and the replacement takes its
        // place. Tables without a primary key have an empty key text and are left out.
        const auto earlier = table.keys.find(now.key);
        const bool rowReused = write.op == SQLITE_INSERT && known != table.rows.end();
        if (!now.key.empty() && (rowReused || (earlier != table.keys.end() && earlier->second != write.rowid))) {
            const sqlite3_int64 gone = rowReused ? write.rowid : earlier->second;
            return "table " + write.table + " column " + keyNames + ": '" + now.key +
                   "' is listed twice; the row of " + origins[write.table][gone].inserted + " would vanish";
        }
        RowOrigin& rowOrigin = origins[write.table][write.rowid];
        // A fresh row belongs wholly to the statement that inserted it. For an update the first
        // origin stays, and the columns whose cells changed are noted with the later statement. A
        // message about one cell can then point to the line that set it.
        if (known == table.rows.end() || write.op == SQLITE_INSERT) {
            rowOrigin = RowOrigin{origin, {}};
        } else {
            for (size_t c = 0; c < now.cells.size(); c++) {
                if (c >= known->second.cells.size() || known->second.cells[c] != now.cells[c]) {
                    rowOrigin.columns[names[c]] = origin;
                }
            }
            // An update may have changed the key itself. The old one is released before the new
            // one is entered, so a later row may use it.
            const auto oldKey = table.keys.find(known->second.key);
            if (oldKey != table.keys.end() && oldKey->second == write.rowid) {
                table.keys.erase(oldKey);
            }
        }
        if (!now.key.empty()) {
            table.keys[now.key] = write.rowid;
        }
        table.rows[write.rowid] = std::move(now);
    }
    return "";
}

} // namespace

DataBuilder::DataBuilder() {
    // The engine's SQLite set-up comes first: its factory hands SQLite the
    // engine's heap and files, and the IO server must outlive every database.
    _ioServer = IO::IoServer::HasInstance() ? IO::IoServer::Instance() : IO::IoServer::Create();
    _dbFactory = Db::DbFactory::HasInstance() ? Db::DbFactory::Instance()
                                              : static_cast<Db::DbFactory*>(Db::Sqlite3Factory::Create());
}

DataBuilder::~DataBuilder() = default;

// Keeps the first message, since later failures are often mere results of it. The false it returns
// allows both "return Fail(...)" and "condition || Fail(...)".
bool DataBuilder::Fail(const std::string& message) {
    if (_error.empty()) {
        _error = message;
    }
    return false;
}

// The files a database is built from: the named one, then the .sql files of
// the folder of the same name with ".d" in name order, so each part of the
// data can keep its rows in a file of its own.
std::vector<fs::path> DatabaseSources(const fs::path& sqlPath) {
    std::vector<fs::path> sources{sqlPath};
    fs::path folder = sqlPath;
    // Turns "game.sql" into "game.d". When that folder does not exist the iterator starts at its
    // end, with the reason in the error code, and the named file is the only source.
    folder.replace_extension(".d");
    std::error_code error;
    std::vector<fs::path> parts;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".sql") {
            parts.push_back(entry.path());
        }
    }
    std::sort(parts.begin(), parts.end());
    sources.insert(sources.end(), parts.begin(), parts.end());
    return sources;
}

// Joins the sources, runs them statement by statement in one transaction on a temporary file, and
// checks new tables and rows after each statement. Then come the rules for the levels table, the
// commit, a read-back through the engine and the script checks. The file at outPath is replaced by
// the final rename alone, so a build that fails a check leaves the earlier database as it was.
bool DataBuilder::BuildDatabase(const std::string& sqlPath, const std::string& outPath) {
    // One text for all sources; each keeps its own name and line numbers in messages.
    struct Segment {
        int firstLine;  // in the joined text
        std::string name;
    };
    std::vector<Segment> segments;
    std::string sql;
    for (const fs::path& source : DatabaseSources(sqlPath)) {
        bool readable = false;
        const std::string text = ReadFile(source.string(), readable);
        if (!readable) {
            return Fail(source.string() + ": cannot read");
        }
        const std::string name = source == fs::path(sqlPath) ? source.filename().string()
                                                             : (source.parent_path().filename() / source.filename()).string();
        segments.push_back({1 + static_cast<int>(std::count(sql.begin(), sql.end(), '\n')), name});
        sql += text;
        // Without the break, a comment on the last line of one source would swallow the first line
        // of the next.
        if (!sql.empty() && sql.back() != '\n') {
            sql += '\n';
        }
    }
    auto placeOf = [&](size_t offset) {
        const int line = LineAt(sql, offset);
        const Segment* in = &segments.front();
        // The last segment starting at or before the line wins. An empty source shares its first
        // line with the one that follows, and the later entry is the one the line belongs to.
        for (const Segment& segment : segments) {
            if (segment.firstLine <= line) {
                in = &segment;
            }
        }
        return in->name + ":" + std::to_string(line - in->firstLine + 1);
    };
    const std::string file = fs::path(sqlPath).filename().string();
    const std::string tempPath = outPath + ".building";
    std::error_code ignored;
    fs::create_directories(fs::path(outPath).parent_path(), ignored);
    // A file left behind by a broken run would be opened with its old tables in place, and the
    // CREATE statements would then fail.
    fs::remove(tempPath, ignored);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tempPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return Fail(tempPath + ": cannot create");
    }
    // The functions have to be known before the first statement is prepared, because SQLite
    // refuses an unknown function while compiling. What a statement stores is the finished blob,
    // so reading the value later needs none of them.
    sqlite3_create_function(db, "guid", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlGuid, nullptr, nullptr);
    sqlite3_create_function(db, "float4", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlFloat4, nullptr, nullptr);
    sqlite3_create_function(db, "matrix44", 16, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlMatrix44, nullptr,
                            nullptr);
    sqlite3_create_function(db, "translation", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlTranslation,
                            nullptr, nullptr);

    std::map<std::string, TableInfo> tables;
    std::map<std::string, TrackedTable> tracked;
    RowOrigins& origins = _rowOrigins[outPath];
    // Building the same output again must not mix the origins of two runs. BuildTree looks the
    // entry up under the same path text.
    origins.clear();
    DataBuilderWrites writes;
    sqlite3_update_hook(db, DataBuilderOnWrite, &writes);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char* next = sql.c_str();
    while (ok && *next != '\0') {
        const std::string origin = placeOf(static_cast<size_t>(next - sql.c_str()));
        const std::string where = origin + ": ";
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        // Compiles a single statement and sets tail behind it. Running the whole text at once
        // would leave no way to tell which line failed or which rows a statement wrote.
        if (sqlite3_prepare_v2(db, next, -1, &statement, &tail) != SQLITE_OK) {
            ok = Fail(where + sqlite3_errmsg(db));
            break;
        }
        next = tail;
        if (statement == nullptr) {
            continue;  // only blanks or comments were left
        }
        writes.writes.clear();
        int step;
        // Rows that a statement returns are thrown away; what counts is that it runs to its end.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) {
            ok = Fail(where + sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
        if (ok) {
            const std::string vanished = TrackWrites(db, writes.writes, origin, tracked, origins);
            ok = vanished.empty() || Fail(where + vanished);
        }
        if (!ok) {
            break;
        }
        // New tables: their names and columns.
        Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt* row) {
            const std::string name = ColumnText(row, 0);
            // Tables seen after an earlier statement are skipped, so each is checked once and gets
            // the place of the statement that created it.
            if (!ok || tables.count(name) != 0) {
                return;
            }
            TableInfo& info = tables[name];
            info.origin = origin;
            if (!IsPlainIdentifier(name)) {
                ok = Fail(where + "table " + name + ": not a plain identifier");
                return;
            }
            Query(db, "PRAGMA table_info(\"" + name + "\")", [&](sqlite3_stmt* column) {
                const std::string columnName = ColumnText(column, 1);
                const std::string declared = ColumnText(column, 2);
                const std::string at = where + "table " + name + " column " + columnName + ": ";
                if (!ok) {
                    return;
                }
                // A column is valid when its name is a registered attribute and its declared type
                // fits that attribute's type. The definition found here also decides later how the
                // cells are checked and compared.
                const Attr::AttributeDefinition* definition =
                    Attr::AttributeDefinition::FindByName(Util::String(columnName.c_str()));
                if (!IsPlainIdentifier(columnName)) {
                    ok = Fail(at + "not a plain identifier");
                } else if (definition == nullptr) {
                    ok = Fail(at + "no registered attribute of that name");
                } else if (!DeclaredTypeFits(declared, definition->GetValueType())) {
                    ok = Fail(at + "declared " + (declared.empty() ? "without type" : declared) +
                              ", the attribute is of type " +
                              Util::Variant::TypeToString(definition->GetValueType()).AsCharPtr());
                } else {
                    info.columns.push_back({columnName, definition});
                }
            });
        });
        // The rows this statement wrote.
        for (auto& [name, info] : tables) {
            if (!ok) {
                break;
            }
            // Starts above the rows already seen: after a statement that brought rows 1 to 3, the
            // next check begins at 4. The rowid is selected in front, so table column c is found
            // at c + 1.
            Query(db, "SELECT rowid, * FROM \"" + name + "\" WHERE rowid > " + std::to_string(info.checkedRowId) +
                          " ORDER BY rowid",
                  [&](sqlite3_stmt* row) {
                      info.checkedRowId = std::max(info.checkedRowId, sqlite3_column_int64(row, 0));
                      for (size_t c = 0; ok && c < info.columns.size(); c++) {
                          const std::string problem =
                              CellProblem(row, static_cast<int>(c) + 1, info.columns[c].definition->GetValueType());
                          if (!problem.empty()) {
                              ok = Fail(where + "table " + name + " column " + info.columns[c].name + ": " + problem);
                          }
                      }
                  });
        }
    }
    // The levels table: every new game starts at the main menu, and the
    // level loader refuses a level listed twice.
    const auto levels = tables.find("_Instance_Levels");
    if (ok && levels != tables.end()) {
        const std::string where = levels->second.origin + ": table _Instance_Levels: ";
        // Grouping by Id finds a repeated level even when the table has no key that would forbid
        // it. LIMIT 1 keeps the message to one level, the first in sort order.
        Query(db, "SELECT Id FROM _Instance_Levels GROUP BY Id HAVING count(*) > 1 ORDER BY Id LIMIT 1",
              [&](sqlite3_stmt* row) { ok = Fail(where + "the level '" + ColumnText(row, 0) + "' is listed twice"); });
        bool hasMenu = false;
        Query(db, "SELECT 1 FROM _Instance_Levels WHERE Id = 'menu_final'", [&](sqlite3_stmt*) { hasMenu = true; });
        if (ok && !hasMenu) {
            ok = Fail(where + "no level 'menu_final', where every game starts");
        }
        // The levels manager writes its rows back by this key.
        bool keyed = false;
        Query(db, "PRAGMA table_info(_Instance_Levels)", [&](sqlite3_stmt* column) {
            keyed = keyed || (ColumnText(column, 1) == "Id" && sqlite3_column_int(column, 5) == 1);
        });
        if (ok && !keyed) {
            ok = Fail(where + "Id must be its primary key");
        }
        // The group check runs last because it stores the infos by level name and so needs names
        // that are unique.
        const std::string problem = ok ? LevelInfoProblem(db, levels->second) : std::string();
        if (!problem.empty()) {
            ok = Fail(where + problem);
        }
    }
    if (ok) {
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || Fail(file + ": commit failed");
    }
    // The hook points to a local list, so it is removed before the connection closes.
    sqlite3_update_hook(db, nullptr, nullptr);
    sqlite3_close(db);

    // Read every table back through the engine and compare.
    if (ok) {
        Ptr<Db::Database> database = _dbFactory.Cast<Db::DbFactory>()->CreateDatabase();
        database->SetURI(IO::URI(fs::absolute(tempPath).string().c_str()));
        database->SetAccessMode(Db::Database::ReadOnly);
        if (!database->Open()) {
            ok = Fail(file + ": the engine cannot open the database: " + database->GetError().AsCharPtr());
        }
        sqlite3* raw = nullptr;
        // A second, plain connection to the same file supplies the values that the engine's
        // answers are held against.
        sqlite3_open_v2(tempPath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        for (auto& [name, info] : tables) {
            if (!ok) {
                break;
            }
            Ptr<Db::Reader> reader = Db::Reader::Create();
            reader->SetDatabase(database);
            reader->SetTableName(Util::String(name.c_str()));
            reader->Open();
            const Db::ValueTable& values = *reader->GetValueTable();
            int row = 0;
            // Rows are matched by position: the engine's row n must be the n-th row by rowid.
            Query(raw, "SELECT * FROM \"" + name + "\" ORDER BY rowid", [&](sqlite3_stmt* rawRow) {
                for (size_t c = 0; ok && c < info.columns.size(); c++) {
                    const int column = values.GetColumnIndex(Attr::AttrId(*info.columns[c].definition));
                    // The range tests come first, so no cell is fetched from a row or column the
                    // engine did not deliver.
                    if (row >= values.GetNumRows() || column < 0 ||
                        !SameCell(values, column, row, rawRow, static_cast<int>(c))) {
                        ok = Fail(info.origin + ": table " + name + " column " +
                                  info.columns[c].name + ": row " + std::to_string(row) +
                                  " reads back differently through the engine");
                    }
                }
                row++;
            });
            // The loop above notices when the engine delivers too few rows; this finds the case of
            // too many, and covers tables without columns to compare.
            if (ok && row != values.GetNumRows()) {
                ok = Fail(info.origin + ": table " + name + ": the engine reads " +
                          std::to_string(values.GetNumRows()) + " rows, SQLite holds " + std::to_string(row));
            }
            reader->Close();
        }
        ok = ok && CheckScripts(raw, file);
        sqlite3_close(raw);
        // Both connections are closed before the temporary file is removed or renamed.
        if (database->IsOpen()) {
            database->Close();
        }
    }
    if (!ok) {
        fs::remove(tempPath, ignored);
        return false;
    }
    fs::rename(tempPath, outPath);
    return true;
}

namespace {

// One row of a script table as the checks need it.
struct ScriptRow {
    Util::Guid block;
    Util::Guid guid;
    std::string kind;
    std::string content;
    // The place of the row in rowid order, counted from 0. Messages show it, and CheckScripts uses
    // it to tell whether one row stands before another.
    int number = 0;
};

// A NULL or a blob of the wrong length gives the default Guid instead of reading past the end of
// the data.
Util::Guid BlobGuid(sqlite3_stmt* row, int column) {
    if (sqlite3_column_bytes(row, column) != Util::Guid::kSizeBytes) {
        return Util::Guid();
    }
    return Util::Guid(static_cast<const unsigned char*>(sqlite3_column_blob(row, column)), Util::Guid::kSizeBytes);
}

// The column list must name four columns in this order: block, guid, kind, content. The number is
// taken before the row is added, so the first row gets 0.
std::vector<ScriptRow> ScriptRows(sqlite3* db, const std::string& table, const char* columns) {
    std::vector<ScriptRow> rows;
    Query(db, std::string("SELECT ") + columns + " FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt* row) {
        rows.push_back({BlobGuid(row, 0), BlobGuid(row, 1), ColumnText(row, 2), ColumnText(row, 3),
                        static_cast<int>(rows.size())});
    });
    return rows;
}

// What is wrong with one statement list of the kind; empty when fine.
std::string ScriptStatementProblem(const std::string& content, const char* prefix, const Core::Rtti& kind) {
    // Splits the content into statements, each a class name followed by its arguments. The name is
    // written without its namespace: "Foo" in an Action row is looked up as "Actions::Foo" and
    // must be registered and derived from the given kind. Blank pieces are passed over, so an
    // empty list is valid.
    for (const Util::String& piece : Script::ScriptStatement::SplitList(Util::String(content.c_str()))) {
        if (Script::ScriptStatement::IsBlank(piece)) {
            continue;
        }
        const Util::CommandLineArgs args(piece);
        if (args.GetNumArgs() == 0) {
            continue;
        }
        const Util::String className = Util::String(prefix) + args.GetArg(0);
        const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(className);
        if (rtti == nullptr || !rtti->IsDerivedFrom(kind)) {
            return std::string("'") + className.AsCharPtr() + "' is no registered " +
                   (prefix[0] == 'A' ? "action" : "condition") + " class";
        }
        // What the class will read for each declared key (absent: its default).
        for (int i = 1; i < args.GetNumArgs(); i++) {
            // Each argument after the class name is tried as a key. Those that the class does not
            // declare as bool are left alone; for the others the value must be a word that can be
            // read as a bool.
            const Util::String& key = args.GetArg(i);
            const Util::String value = args.GetString(key, "true");
            if (Script::ScriptStatement::IsBoolArg(className, key) && !Script::ScriptStatement::IsBoolWord(value)) {
                return std::string("'") + value.AsCharPtr() + "' for " + key.AsCharPtr() + " of " +
                       className.AsCharPtr() + " is no bool word";
            }
        }
    }
    return "";
}

} // namespace

// Checks the script tables of one database, passing when neither exists. Action and Atom rows hold
// statement lists and are checked by class. A Condition statement points into the conditions
// table. Other kinds list guids that must be rows of their own block. The first fault ends the
// check.
bool DataBuilder::CheckScripts(sqlite3* db, const std::string& file) {
    bool hasStatements = false;
    bool hasConditions = false;
    Query(db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* row) {
        hasStatements = hasStatements || ColumnText(row, 0) == "_Scripts_Statements";
        hasConditions = hasConditions || ColumnText(row, 0) == "_Scripts_Conditions";
    });
    std::vector<ScriptRow> statements;
    std::vector<ScriptRow> conditions;
    if (hasStatements) {
        statements = ScriptRows(db, "_Scripts_Statements",
                                "StatementBlockGUID, StatementGUID, StatementType, StatementContent");
    }
    if (hasConditions) {
        conditions = ScriptRows(db, "_Scripts_Conditions",
                                "ConditionBlockGUID, ConditionGUID, ConditionType, ConditionContent");
    }
    // The row of a block with the guid, or null.
    const auto find = [](const std::vector<ScriptRow>& rows, const Util::Guid& block, const Util::String& guidText) {
        const Util::Guid guid = Util::Guid::FromStringStatic(guidText);
        for (const ScriptRow& row : rows) {
            // The last test keeps a text that gives an invalid Guid from matching a row whose own
            // guid is missing.
            if (row.block == block && row.guid == guid && guid.IsValid()) {
                return &row;
            }
        }
        return static_cast<const ScriptRow*>(nullptr);
    };
    for (const bool isStatement : {true, false}) {
        const std::vector<ScriptRow>& rows = isStatement ? statements : conditions;
        const std::string table = isStatement ? "_Scripts_Statements" : "_Scripts_Conditions";
        for (const ScriptRow& row : rows) {
            const std::string where = file + ": table " + table + " row " + std::to_string(row.number) + " (" +
                                      row.guid.AsString().AsCharPtr() + "): ";
            if (!row.content.empty() && (row.content.back() == '\r' || row.content.back() == '\n')) {
                return Fail(where + "the content ends in a line break");
            }
            const bool isList = row.kind == (isStatement ? "Action" : "Atom");
            if (isList) {
                const std::string problem =
                    isStatement ? ScriptStatementProblem(row.content, "Actions::", Actions::Action::RTTI)
                                : ScriptStatementProblem(row.content, "Conditions::", Conditions::Condition::RTTI);
                if (!problem.empty()) {
                    return Fail(where + problem);
                }
                continue;
            }
            const Util::Array<Util::String> pieces =
                Script::ScriptStatement::SplitList(Util::String(row.content.c_str()));
            if (isStatement && row.kind == "Condition") {
                if (pieces.Size() < 2) {
                    return Fail(where + "a Condition statement needs a condition guid and a block guid");
                }
                // The content names the condition first and its block second, while find takes the
                // block first.
                if (find(conditions, Util::Guid::FromStringStatic(pieces[1]), pieces[0]) == nullptr) {
                    return Fail(where + "no condition " + pieces[0].AsCharPtr() + " in block " +
                                pieces[1].AsCharPtr());
                }
                continue;
            }
            // An If needs at least a condition and one branch, a Not in the conditions table at
            // least one operand. Other kinds may be empty, as the loop below then has nothing to
            // check.
            if ((row.kind == "If" && pieces.Size() < 2) || (!isStatement && row.kind == "Not" && pieces.IsEmpty())) {
                return Fail(where + "an " + row.kind + " needs more guids");
            }
            for (int i = 0; i < pieces.Size(); i++) {
                const ScriptRow* named = find(rows, row.block, pieces[i]);
                if (named == nullptr) {
                    return Fail(where + "'" + pieces[i].AsCharPtr() + "' names no row of the block");
                }
                // The first guid is what the If tests, so it must be a Condition statement with a
                // smaller row number. The guids after it just need to exist in the block.
                if (isStatement && row.kind == "If" && i == 0 &&
                    (named->kind != "Condition" || named->number > row.number)) {
                    return Fail(where + "the If's first guid must name a Condition statement before it");
                }
            }
        }
    }
    return true;
}

// Opens an XML file through the engine's reader; null after a failure.
Ptr<IO::XmlReader> DataBuilder::OpenXml(const std::string& xmlPath) {
    // The file is looked for first, so a missing one becomes an ordinary message of this builder
    // that names the full path.
    if (!fs::exists(xmlPath)) {
        Fail(xmlPath + ": cannot read");
        return nullptr;
    }
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(_ioServer.Cast<IO::IoServer>()->CreateStream(IO::URI(fs::absolute(xmlPath).string().c_str())));
    // A file that does not parse is the reader's fatal error, naming it.
    if (!reader->Open()) {
        Fail(fs::path(xmlPath).filename().string() + ": cannot read");
        return nullptr;
    }
    return reader;
}

// Checks the root element's name and hands its children to checkChild one after another until one
// call fails. The callback may walk into the child, but has to be back on it when it returns true,
// because the step to the next child starts from there. A root without children passes.
bool DataBuilder::CheckXmlChildren(const std::string& xmlPath, const char* rootName, const ChildCheck& checkChild) {
    Ptr<IO::XmlReader> xml = OpenXml(xmlPath);
    if (!xml.IsValid()) {
        return false;
    }
    const std::string file = fs::path(xmlPath).filename().string();
    // The line is read when the function is called, so a message names the element the reader
    // stands on at that moment.
    const auto where = [&] { return file + ":" + std::to_string(xml->GetCurrentNodeLineNumber()) + ": "; };
    bool ok = xml->GetCurrentNodeName() == rootName ||
              Fail(where() + "the root element must be " + rootName);
    if (ok && xml->SetToFirstChild()) {
        do {
            ok = checkChild(*xml, where);
        } while (ok && xml->SetToNextChild());
    }
    xml->Close();
    return ok;
}

// An Entity or FeatureUnit needs type and cppclass, and its Property or Manager members must name
// classes known to the factory. The classes therefore have to be registered in this program as
// well as in the game.
bool DataBuilder::CheckBlueprints(const std::string& xmlPath) {
    return CheckXmlChildren(xmlPath, "BluePrints", [this](IO::XmlReader& xml, const Where& where) {
        const auto require = [&](const char* attr) {
            return xml.HasAttr(attr) || Fail(where() + "element " + xml.GetCurrentNodeName().AsCharPtr() +
                                             " needs the attribute " + attr);
        };
        const Util::String kind = xml.GetCurrentNodeName();
        const bool entity = kind == "Entity";
        if (!entity && kind != "FeatureUnit") {
            return true;  // skipped by the game as well
        }
        if (!require("type") || !require("cppclass")) {
            return false;
        }
        if (entity && xml.GetString("cppclass") != "Entity") {
            return Fail(where() + "an entity's cppclass must be Entity");
        }
        const char* member = entity ? "Property" : "Manager";
        bool ok = true;
        if (xml.SetToFirstChild(member)) {
            do {
                ok = require("type");
                if (ok && !Core::Factory::Instance()->ClassExists(xml.GetString("type"))) {
                    ok = Fail(where() + member + " " + xml.GetString("type").AsCharPtr() +
                              ": no registered class of that name");
                }
            } while (ok && xml.SetToNextChild(member));
            // A failure leaves the reader on the member: back to the blueprint.
            if (!ok) {
                xml.SetToParent();
            }
        }
        return ok;
    });
}

// Refuses repeated category names and instance tables that lack what
// DataBuilderInstanceTableProblem asks for. A category without an instance table is allowed. The
// names come from one database and the tables from the other, so both must be built before this
// runs.
bool DataBuilder::CheckCategories(const std::string& staticDbPath, const std::string& gameDbPath) {
    std::vector<DataBuilderCategory> categories;
    if (!ReadCategories(staticDbPath, categories)) {
        return false;
    }
    sqlite3* game = DataBuilderOpenReadOnly(gameDbPath);
    if (game == nullptr) {
        return Fail(gameDbPath + ": cannot read");
    }
    const std::string where = fs::path(staticDbPath).filename().string() + ": _Categories: category '";
    bool ok = true;
    for (size_t i = 0; ok && i < categories.size(); i++) {
        const DataBuilderCategory& category = categories[i];
        for (size_t j = 0; ok && j < i; j++) {
            if (categories[j].name == category.name) {
                ok = Fail(where + category.name + "' is listed twice");
            }
        }
        if (ok && !category.instanceTable.empty()) {
            const std::string problem = DataBuilderInstanceTableProblem(game, category.instanceTable);
            if (!problem.empty()) {
                ok = Fail(where + category.name + "': instance table " + category.instanceTable + " " + problem +
                          " (" + fs::path(gameDbPath).filename().string() + ")");
            }
        }
    }
    sqlite3_close(game);
    return ok;
}

// Adds the categories to the list in row order; a NULL in either column becomes an empty text. A
// missing table or column shows up as a query that does not compile, which is why one message
// covers both.
bool DataBuilder::ReadCategories(const std::string& staticDbPath, std::vector<DataBuilderCategory>& categories) {
    sqlite3* db = DataBuilderOpenReadOnly(staticDbPath);
    if (db == nullptr) {
        return Fail(staticDbPath + ": cannot read");
    }
    const bool read = Query(db, "SELECT CategoryName, CategoryInstanceTable FROM \"_Categories\" ORDER BY rowid",
                            [&](sqlite3_stmt* row) {
                                categories.push_back({ColumnText(row, 0), ColumnText(row, 1)});
                            });
    sqlite3_close(db);
    return read || Fail(fs::path(staticDbPath).filename().string() +
                        ": no table _Categories with the columns CategoryName and CategoryInstanceTable");
}

// A category that has rows in its instance table must have an Entity blueprint whose type is the
// category's name. A category whose table is missing or empty needs none, so data can be prepared
// ahead of its rows.
bool DataBuilder::CheckEntityBlueprints(const std::string& xmlPath, const std::string& staticDbPath,
                                        const std::string& gameDbPath) {
    std::map<std::string, std::string> entityClasses;  // type -> cppclass, the first blueprint of a type
    const bool parsed = CheckXmlChildren(xmlPath, "BluePrints", [&](IO::XmlReader& xml, const Where&) {
        if (xml.GetCurrentNodeName() == "Entity" && xml.HasAttr("type")) {
            // emplace leaves an existing entry alone, which is how the first blueprint of a type
            // wins. A missing cppclass becomes an empty text and fails the comparison below if the
            // category has rows.
            entityClasses.emplace(xml.GetString("type").AsCharPtr(),
                                  xml.HasAttr("cppclass") ? xml.GetString("cppclass").AsCharPtr() : "");
        }
        return true;
    });
    std::vector<DataBuilderCategory> categories;
    if (!parsed || !ReadCategories(staticDbPath, categories)) {
        return false;
    }
    sqlite3* game = DataBuilderOpenReadOnly(gameDbPath);
    if (game == nullptr) {
        return Fail(gameDbPath + ": cannot read");
    }
    const std::string file = fs::path(xmlPath).filename().string();
    bool ok = true;
    for (const DataBuilderCategory& category : categories) {
        // The tree and the environment are built by their own managers.
        if (!ok || category.name == "Tree" || category.name == "_Environment" || category.instanceTable.empty()) {
            continue;
        }
        bool exists = false;
        DataBuilderQueryWith(game, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                             category.instanceTable, [&](sqlite3_stmt*) { exists = true; });
        sqlite3_int64 rows = 0;
        if (exists) {
            Query(game, "SELECT COUNT(*) FROM " + Quoted(category.instanceTable),
                  [&](sqlite3_stmt* row) { rows = sqlite3_column_int64(row, 0); });
        }
        if (rows == 0) {
            continue;
        }
        const auto found = entityClasses.find(category.name);
        if (found == entityClasses.end()) {
            ok = Fail(file + ": category '" + category.name + "' has instance rows but no Entity blueprint");
        } else if (found->second != "Entity") {
            ok = Fail(file + ": category '" + category.name + "': an entity's cppclass must be Entity");
        }
    }
    sqlite3_close(game);
    return ok;
}

// A trigger's condition and statement references live in the game database while the script rows
// live in the static one, so SQL constraints cannot tie them together. The row pairs are loaded
// into sets first, and each trigger is then looked up in them.
bool DataBuilder::CheckTriggers(const std::string& staticDbPath, const std::string& gameDbPath) {
    sqlite3* game = DataBuilderOpenReadOnly(gameDbPath);
    if (game == nullptr) {
        return Fail(gameDbPath + ": cannot read");
    }
    sqlite3* scripts = DataBuilderOpenReadOnly(staticDbPath);
    if (scripts == nullptr) {
        sqlite3_close(game);
        return Fail(staticDbPath + ": cannot read");
    }
    // "block|row" of every script row, as hex.
    std::set<std::string> conditions;
    std::set<std::string> statements;
    Query(scripts, "SELECT hex(ConditionBlockGUID) || '|' || hex(ConditionGUID) FROM \"_Scripts_Conditions\"",
          [&](sqlite3_stmt* row) { conditions.insert(ColumnText(row, 0)); });
    Query(scripts, "SELECT hex(StatementBlockGUID) || '|' || hex(StatementGUID) FROM \"_Scripts_Statements\"",
          [&](sqlite3_stmt* row) { statements.insert(ColumnText(row, 0)); });
    const std::string where = fs::path(gameDbPath).filename().string() + ": _Instance_Trigger: trigger '";
    bool ok = true;
    // A game database without triggers has nothing to check.
    Query(game,
          "SELECT Name, State, hex(ConditionBlock), hex(ConditionRef), hex(StatementBlock), hex(StatementRef) "
          "FROM \"_Instance_Trigger\" ORDER BY rowid",
          [&](sqlite3_stmt* row) {
              if (!ok) {
                  return;
              }
              const std::string name = ColumnText(row, 0);
              const std::string state = ColumnText(row, 1);
              if (!state.empty() && state != "notstarted" && state != "running" && state != "completed") {
                  ok = Fail(where + name + "': State '" + state +
                            "' is none of \"notstarted\", \"running\" and \"completed\"");
                  return;
              }
              // Both trees are checked in the same way. hex() turns a NULL or an empty blob into
              // an empty text. A pair with one half filled in is still looked up, so it needs a
              // row that matches as a whole.
              const struct {
                  const char* what;
                  std::string block;
                  std::string ref;
                  const std::set<std::string>* rows;
                  const char* table;
              } trees[] = {{"ConditionBlock/ConditionRef", ColumnText(row, 2), ColumnText(row, 3), &conditions,
                            "_Scripts_Conditions"},
                           {"StatementBlock/StatementRef", ColumnText(row, 4), ColumnText(row, 5), &statements,
                            "_Scripts_Statements"}};
              for (const auto& tree : trees) {
                  // Both nil: the trigger has no such tree.
                  if (ok && (!tree.block.empty() || !tree.ref.empty()) &&
                      tree.rows->count(tree.block + "|" + tree.ref) == 0) {
                      ok = Fail(where + name + "': " + tree.what + " name no row of " + tree.table);
                  }
              }
          });
    sqlite3_close(scripts);
    sqlite3_close(game);
    return ok;
}

// Each entry needs its three attributes, and the type must be one of the listed words in exactly
// that spelling.
bool DataBuilder::CheckProfile(const std::string& xmlPath) {
    return CheckXmlChildren(xmlPath, "Profile", [this](IO::XmlReader& xml, const Where& where) {
        if (!xml.HasAttr("title") || !xml.HasAttr("type") || !xml.HasAttr("value")) {
            return Fail(where() + "an entry needs title, type and value");
        }
        const std::string type = xml.GetString("type").AsCharPtr();
        static const char* const kProfileTypes[] = {"int", "float", "bool", "float4", "string", "matrix44"};
        if (std::find(std::begin(kProfileTypes), std::end(kProfileTypes), type) == std::end(kProfileTypes)) {
            return Fail(where() + "entry " + xml.GetString("title").AsCharPtr() + ": type '" + type +
                        "' is not one of int, float, bool, float4, string, matrix44");
        }
        return true;
    });
}

bool DataBuilder::BuildBlueprints(const std::string& xmlPath, const std::string& outPath) {
    if (!CheckBlueprints(xmlPath)) {
        return false;
    }
    return CopyFileAtomically(xmlPath, outPath);
}

// Copies to a temporary name beside the target and then renames it, so an interrupted copy does
// not leave half a file under the real name. A folder that could not be created shows up as a
// failed copy, which sets the error again.
bool DataBuilder::CopyFileAtomically(const std::string& fromPath, const std::string& outPath) {
    const std::string tempPath = outPath + ".building";
    std::error_code error;
    fs::create_directories(fs::path(outPath).parent_path(), error);
    fs::copy_file(fromPath, tempPath, fs::copy_options::overwrite_existing, error);
    if (error) {
        return Fail(outPath + ": cannot write");
    }
    fs::rename(tempPath, outPath, error);
    return !error || Fail(outPath + ": cannot write");
}

// Copies the files in sorted order with their subfolders kept, so "a/b.txt" under the source ends
// up as "a/b.txt" under the target. It stops at the first failure and leaves what was copied
// before. A source folder that cannot be opened is a failure, unlike an empty one.
bool DataBuilder::CopyFolder(const std::string& fromFolder, const std::string& outFolder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fromFolder, error)) {
        // Format notes stay with the sources.
        if (entry.is_regular_file() && entry.path().extension() != ".md") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        return Fail(fromFolder + ": cannot list");
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& from : files) {
        const fs::path to = fs::path(outFolder) / fs::relative(from, fromFolder);
        if (!CopyFileAtomically(from.string(), to.string())) {
            return false;
        }
    }
    return true;
}

// Builds the databases, checks them together and then publishes in a fixed order: databases,
// blueprints, shaders and the optional ui folder. A failure up to the end of the checks leaves the
// published files untouched. With an empty treeFolder the reference check looks at the output
// folder.
bool DataBuilder::BuildTree(const std::string& dataFolder, const std::string& outFolder,
                            const std::string& treeFolder) {
    const fs::path data(dataFolder);
    const fs::path out(outFolder);
    std::error_code error;
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "db", error)) {
        if (entry.path().extension() == ".sql") {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    // The databases are built beside the output and moved into place only when
    // they agree with each other and with the blueprints.
    const fs::path staging = out / "export" / "db.building";
    // Files from a broken run must not take part in the checks below, which ask whether static.db4
    // and game.db4 exist.
    fs::remove_all(staging, error);
    std::vector<fs::path> built;
    for (const fs::path& sql : sources) {
        const fs::path db = staging / sql.filename().replace_extension(".db4");
        if (!BuildDatabase(sql.string(), db.string())) {
            fs::remove_all(staging, error);
            return false;
        }
        built.push_back(db);
    }
    const fs::path blueprints = data / "system" / "blueprints.xml";
    const fs::path staticDb = staging / "static.db4";
    const fs::path gameDb = staging / "game.db4";
    bool ok = CheckBlueprints(blueprints.string());
    // The cross checks need both databases and are left out when the sources do not make them. The
    // && chain stops at the first failing check, so its message is the one reported.
    if (ok && fs::exists(staticDb) && fs::exists(gameDb)) {
        ok = CheckCategories(staticDb.string(), gameDb.string()) &&
             CheckEntityBlueprints(blueprints.string(), staticDb.string(), gameDb.string()) &&
             CheckTriggers(staticDb.string(), gameDb.string());
    }
    if (ok && fs::exists(staticDb) && fs::exists(gameDb)) {
        ReferenceCheck references(treeFolder.empty() ? outFolder : treeFolder, (data / "ui").string());
        // The origins were stored under the path that was handed to BuildDatabase. The staging
        // path used here gives the same text, so this has to happen with the staging names and not
        // with the final ones.
        references.SetRowOrigins(staticDb.string(), _rowOrigins[staticDb.string()]);
        references.SetRowOrigins(gameDb.string(), _rowOrigins[gameDb.string()]);
        // The reference check keeps an error text of its own, which Fail takes over so that
        // callers have one place to ask.
        ok = (references.CheckDatabases(staticDb.string(), gameDb.string()) &&
              references.CheckLayouts() &&
              references.CheckConfig((data / "config.xml").string())) ||
             Fail(references.GetError());
    }
    for (size_t i = 0; ok && i < built.size(); i++) {
        const fs::path target = out / "export" / "db" / built[i].filename();
        fs::create_directories(target.parent_path(), error);
        fs::rename(built[i], target, error);
        ok = !error || Fail(target.string() + ": cannot write");
    }
    // Runs after success and failure alike; by then a successful build has moved its databases
    // out.
    fs::remove_all(staging, error);
    if (!ok) {
        return false;
    }
    const fs::path system = out / "export_win32" / "system";
    return BuildBlueprints(blueprints.string(), (system / "blueprints.xml").string()) &&
           CopyFolder((data / "shd").string(), (system / "shaders").string()) &&
           (!fs::exists(data / "ui") || CopyFolder((data / "ui").string(), (out / "export" / "ui").string()));
}

} // namespace DataTool
