#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "tools/databuilder/ReferenceCheck.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace IO {
class XmlReader;
}

namespace DataTool {

// One row of "_Categories" as the checks read it.
struct DataBuilderCategory {
    std::string name;
    std::string instanceTable;
};

// Builds the game's data tree from the text sources under data/: the SQL
// sources become SQLite databases (with SQL functions for the binary cells),
// the blueprints are checked and copied, the shaders copied. Every output is
// written under a temporary name, checked, then renamed into place, so a
// failed build leaves the previous good output; the tool writes nothing
// outside its output folder. Same sources, same bytes.
//
// The SQL functions:
//   guid('8-4-4-4-12')        the 16 bytes of the engine's Guid layout
//   float4(x, y, z, w)        16 bytes, little-endian floats
//   matrix44(m00, ..., m33)   64 bytes, row by row
//   translation(x, y, z)      the identity moved by (x, y, z): row 3
//
// The checks, each failure naming file, line, table and column: plain
// identifiers as names; every column a registered attribute whose type fits
// the declared type (INTEGER int or bool, REAL float, TEXT string, BLOB the
// rest); guid and float4 cells of 16 bytes, matrices of 64, bools 0 or 1;
// every table read back through the engine's database reader and compared
// with what SQLite holds. Across the two databases and the blueprints: the
// category names of "_Categories" are unique, each instance table it names is
// in the game database with "_Level" and a "Guid" primary key that replaces on
// conflict, and every category with instance rows (but "Tree" and
// "_Environment") has an "Entity" blueprint of its name. A row whose key
// repeats an earlier row's is refused (a key that replaces on conflict would
// drop the earlier row without a word). Last, what the databases, the
// layouts and the configuration name is looked for in the data tree
// (ReferenceCheck).
// The script tables, when a database has them: every
// "Action" and "Atom" statement names a registered class of its kind and
// gives declared bool keys bool words; every guid in a content names a row
// of its block; a "Condition" statement comes before each "If" naming it; no
// content ends in a line break.
class DataBuilder {
public:
    DataBuilder();
    ~DataBuilder();
    DataBuilder(const DataBuilder&) = delete;
    DataBuilder& operator=(const DataBuilder&) = delete;

    // Runs the SQL file, then those of the folder beside it named like it
    // with ".d" (name order), into a new database at outPath.
    bool BuildDatabase(const std::string& sqlPath, const std::string& outPath);
    // Checks the blueprints file (the root, the element names, registered
    // manager and property classes) and copies it to outPath.
    bool BuildBlueprints(const std::string& xmlPath, const std::string& outPath);
    bool CheckBlueprints(const std::string& xmlPath);
    // The categories of a built static database against a built game database.
    bool CheckCategories(const std::string& staticDbPath, const std::string& gameDbPath);
    // Every category with instance rows has an entity blueprint ("Entity", of
    // cppclass "Entity"); the databases are built ones.
    bool CheckEntityBlueprints(const std::string& xmlPath, const std::string& staticDbPath,
                               const std::string& gameDbPath);
    // Every "_Instance_Trigger" row: "State" empty or one of the three state
    // texts; its condition and statement block and ref, unless both are nil,
    // name a row of that block in the script tables.
    bool CheckTriggers(const std::string& staticDbPath, const std::string& gameDbPath);
    // Checks a player profile: root "Profile", every entry with a title, a
    // value and one of the six storable type names.
    bool CheckProfile(const std::string& xmlPath);
    // Copies the files below a folder into outFolder, keeping subfolders.
    bool CopyFolder(const std::string& fromFolder, const std::string& outFolder);
    // Everything: data/db/*.sql, data/system/blueprints.xml and data/shd into
    // the tree's export/db, export_win32/system and export_win32/system/shaders,
    // data/ui into export/ui. The databases are checked against each other,
    // the blueprints and the files of the tree (the other tools' output in
    // treeFolder, outFolder when empty) before any of them replaces the
    // previous output.
    bool BuildTree(const std::string& dataFolder, const std::string& outFolder, const std::string& treeFolder = "");

    // The first failure, "file:line: table T column C: what".
    const std::string& GetError() const { return _error; }

private:
    bool Fail(const std::string& message);
    using Where = std::function<std::string()>;
    using ChildCheck = std::function<bool(IO::XmlReader& xml, const Where& where)>;

    // The checks of the script tables of a built database.
    bool CheckScripts(sqlite3* db, const std::string& file);

    Ptr<IO::XmlReader> OpenXml(const std::string& xmlPath);
    // Opens the file, checks the root's name and runs the check on each child
    // of the root until one fails; where() gives "file:line: " of the node.
    bool CheckXmlChildren(const std::string& xmlPath, const char* rootName, const ChildCheck& checkChild);
    bool CopyFileAtomically(const std::string& fromPath, const std::string& outPath);
    // The names and instance tables of "_Categories", in row order.
    bool ReadCategories(const std::string& staticDbPath, std::vector<DataBuilderCategory>& categories);

    // The thread's IO server and database factory, kept while the builder lives.
    Ptr<Core::RefCounted> _ioServer;
    Ptr<Core::RefCounted> _dbFactory;

    std::map<std::string, RowOrigins> _rowOrigins;  // by database path
    std::string _error;
};

} // namespace DataTool
