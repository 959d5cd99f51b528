#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace IO {
class XmlReader;
}

namespace DataTool {

// A table or column name in double quotes, its quotes doubled: names read
// from the data never become part of a statement otherwise.
std::string Quoted(const std::string& name);

// Where the cells of a built database were written: for each table and
// rowid, "file:line" of the statement that inserted the row, and of the
// statement that last changed each column since.
struct RowOrigin {
    std::string inserted;
    std::map<std::string, std::string> columns;
};
using RowOrigins = std::map<std::string, std::map<int64_t, RowOrigin>>;

// Checks that what the data names is in the data tree it ships with: every
// 2D model, texture, click mask, sound, music, video, particle, font, text
// id, level, mini-game, trigger, task, counter and entity Guid that a row of
// the built databases, a script statement, a layout or a setting names. Also
// that ids looked up by name or Guid are unique, and that the actions of one
// "Action" statement name one entity at most (they all act on the first one
// named). Files are looked for below the tree folder where the engine's
// assigns put them ("wmdl:" in export_win32/w2dmodels/levels, "textures:" in
// export_win32/textures, ...); text ids in its export/texts.xml. A text a
// message window shows needs a window type that the message layout
// (windows.xml of the layout folder) holds. The first failure names the
// source file and line, the table, row and column (or the element and
// attribute).
class ReferenceCheck {
public:
    ReferenceCheck(const std::string& treeFolder, const std::string& layoutFolder);
    ~ReferenceCheck();
    ReferenceCheck(const ReferenceCheck&) = delete;
    ReferenceCheck& operator=(const ReferenceCheck&) = delete;

    // The origins of the rows of a database, for the messages; without them
    // a message names the database file.
    void SetRowOrigins(const std::string& dbPath, const RowOrigins& origins);

    // The rows of both built databases and the scripts of the static one.
    bool CheckDatabases(const std::string& staticDbPath, const std::string& gameDbPath);
    // Every layout (*.xml) of the layout folder: window textures, text ids,
    // particles, fonts and videos of its elements.
    bool CheckLayouts();
    // The configuration's sounds, particles, fonts and start level; the
    // levels come from the game database of CheckDatabases.
    bool CheckConfig(const std::string& configPath);

    const std::string& GetError() const { return _error; }

    enum class Kind {
        Model,
        ClickMask,
        Texture,
        Font,
        Effect,
        Music,
        Ambient,
        VideoFile,
        VideoTexture,
        Particle,
        TextId,
        Message,
        Level,
        MiniGame,
        Trigger,
        Task,
        Counter,
        Entity,
    };

private:
    bool Fail(const std::string& message);
    // Empty when the tree holds what the value names; else why not.
    std::string Problem(Kind kind, const std::string& value);
    std::string FileProblem(const char* what, const std::string& value, const std::string& relativePath) const;
    std::string ModelTexture(const std::string& modelName);
    bool LoadTexts();
    bool LoadIds(sqlite3* game);
    bool CheckUnique(sqlite3* db, const std::string& dbPath, const std::string& table, const std::string& column,
                     std::map<std::string, std::string>& seen, const char* what);
    bool CheckTable(sqlite3* db, const std::string& dbPath, const std::string& table);
    bool CheckScripts(sqlite3* db, const std::string& dbPath);
    bool CheckXmlNode(IO::XmlReader& xml, const std::string& file);

    // "file:line" of the statement that wrote the cell, or the database's name.
    std::string Origin(const std::string& dbPath, const std::string& table, int64_t rowid,
                       const std::string& column) const;
    // "file:line: table T row 'R' column C: " for a cell.
    std::string CellPlace(const std::string& dbPath, const std::string& table, int64_t rowid, const std::string& row,
                          const std::string& column) const;

    bool LoadWindowTitles();

    std::string _tree;
    std::string _layouts;
    std::string _error;
    std::map<std::string, RowOrigins> _origins;
    bool _textsLoaded = false;
    std::map<std::string, std::string> _textWindows;  // text id -> window type
    bool _windowsLoaded = false;
    std::set<std::string> _windowTitles;
    std::set<std::string> _levels;
    std::set<std::string> _miniGames;
    std::set<std::string> _triggers;
    std::set<std::string> _tasks;
    std::set<std::string> _counters;
    std::set<std::string> _entities;
    std::map<std::string, std::string> _modelTextures;  // model name -> texture name, "" when unreadable
};

} // namespace DataTool
