/*
 * Looks up the names written in table cells, script arguments, layouts and the configuration, and
 * reports one that has no file in the data tree or no row in the tables it refers to. The rule
 * tables say which place holds which kind of name; the checks split a value by its shape and hand
 * the names to Problem, which answers with an empty text or a reason. Fail keeps the first reason.
 * CheckDatabases fills the id sets, so it has to run on the same object before CheckConfig looks
 * up the start level. Texts and window titles are loaded on demand.
 */
#include "tools/databuilder/ReferenceCheck.h"

#include "foundation/core/Factory.h"
#include "foundation/core/Rtti.h"
#include "foundation/util/CommandLineArgs.h"
#include "foundation/util/Guid.h"
#include "io/ExcelXmlReader.h"
#include "io/IoServer.h"
#include "io/PathComponent.h"
#include "io/XmlReader.h"
#include "script/ActionEntFromArg.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace DataTool {

namespace {

using Kind = ReferenceCheck::Kind;

// How a cell holds its names: one name, a list separated by ';' (or '|',
// as script arguments write it), the first ';' field of a message value
// ("text id;x;y;window"), or a list whose Guid-shaped pieces name entities
// among other values (a lock's "Guid;rotation" pairs).
enum class Shape { One, List, FirstField, GuidPieces };

// CheckTable compares the column name exactly, in every table of both databases, so a rule added
// here takes effect in each table that has such a column.
struct ColumnRule {
    const char* column;
    Kind kind;
    Shape shape;
};

// Columns are attributes: a name means the same in every table.
const ColumnRule kColumnRules[] = {
    {"W2DGraphics", Kind::Model, Shape::One},
    {"W2DGraphicsEnd", Kind::Model, Shape::One},
    {"W2DGraphicsCloseUp", Kind::Model, Shape::One},
    {"W2DItemBigGraphics", Kind::Model, Shape::One},
    {"W2DItemGlowGraphics", Kind::Model, Shape::One},
    {"W2DItemPictoGraphics", Kind::Model, Shape::One},
    {"W2DItemContourGraphics", Kind::Model, Shape::One},
    {"W2DOverGraphics", Kind::Model, Shape::One},
    {"W2DClickedGraphics", Kind::Model, Shape::One},
    {"W2DDisabledGraphics", Kind::Model, Shape::One},
    {"W2DInputClickMask", Kind::ClickMask, Shape::One},
    {"W2DInputClickMaskEnd", Kind::ClickMask, Shape::One},
    {"Font", Kind::Font, Shape::One},
    {"Sound", Kind::Effect, Shape::One},
    {"PTC", Kind::Particle, Shape::One},
    {"ParticleOnMouseIn", Kind::Particle, Shape::One},
    {"NormalName", Kind::TextId, Shape::One},
    {"NameInMiniGame", Kind::TextId, Shape::One},
    {"HintMsg", Kind::TextId, Shape::One},
    {"Text", Kind::TextId, Shape::One},
    {"EasyText", Kind::TextId, Shape::One},
    {"CounterText", Kind::TextId, Shape::One},
    {"TextGuid", Kind::TextId, Shape::One},
    {"MessageOnClick", Kind::Message, Shape::FirstField},
    {"MessageOnClickEasy", Kind::Message, Shape::FirstField},
    {"MessageOnWrongPlaced", Kind::Message, Shape::FirstField},
    {"_Level", Kind::Level, Shape::One},
    {"W2DTargetScreen", Kind::Level, Shape::One},
    {"GameLevel", Kind::Level, Shape::One},
    {"Container", Kind::Entity, Shape::One},
    {"Link", Kind::Entity, Shape::One},
    {"ToContainer", Kind::Entity, Shape::One},
    {"Anchor", Kind::Entity, Shape::One},
    {"Items", Kind::Entity, Shape::List},
    {"ItemsToBeFeeded", Kind::Entity, Shape::List},
    {"ItemsAlreadyFeeded", Kind::Entity, Shape::List},
    {"Entities", Kind::Entity, Shape::List},
    {"ItemsState", Kind::Entity, Shape::GuidPieces},
    {"Children", Kind::Task, Shape::List},
    {"Counter", Kind::Counter, Shape::One},
};

// Script arguments: the key, and the statement classes it names something
// for (null: every class that takes the key).
struct ArgumentRule {
    const char* statement;
    const char* key;
    Kind kind;
    Shape shape;
};

// Every rule that fits a statement is applied, not just the first. A null statement suits a key
// that means the same in each class; "sound" is bound to classes because it names a file in the
// music folder for StartMusic but one in the effects folder for StartEffect.
const ArgumentRule kArgumentRules[] = {
    {nullptr, "entity", Kind::Entity, Shape::One},
    {nullptr, "itemguid", Kind::Entity, Shape::One},
    {nullptr, "movableguid", Kind::Entity, Shape::One},
    {nullptr, "character", Kind::Entity, Shape::One},
    {"ReleaseItemFromInventory", "guid", Kind::Entity, Shape::One},
    {"HotSpotWrongPlaced", "item", Kind::Entity, Shape::List},
    {"IsHotSpotFeeded", "items", Kind::Entity, Shape::List},
    {"PauseVideo", "video", Kind::Entity, Shape::One},
    {nullptr, "triggerguid", Kind::Trigger, Shape::One},
    {nullptr, "counter", Kind::Counter, Shape::One},
    {nullptr, "task", Kind::Task, Shape::One},
    {nullptr, "gamename", Kind::MiniGame, Shape::One},
    {nullptr, "minigame", Kind::MiniGame, Shape::One},
    {nullptr, "levelname", Kind::Level, Shape::One},
    {"SwitchScreen", "target", Kind::Level, Shape::One},
    {"PreLoadScreen", "target", Kind::Level, Shape::One},
    {"UnLoadScreen", "target", Kind::Level, Shape::One},
    {"ShowMessage", "id", Kind::Message, Shape::One},
    {"StartMusic", "sound", Kind::Music, Shape::One},
    {"StartEffect", "sound", Kind::Effect, Shape::One},
    {"StartAmbient", "sound", Kind::Ambient, Shape::One},
};

// The configuration's names: section and key (null: every key of the section).
struct SettingRule {
    const char* section;
    const char* key;
    Kind kind;
};

// Section and key have to match together, since a key such as "hint_fly" stands under more than
// one section. With its null key, the "sounds" rule makes every attrName of that section name an
// effect file.
const SettingRule kSettingRules[] = {
    {"sounds", nullptr, Kind::Effect},
    {"hotspot", "particle", Kind::Particle},
    {"hotspot", "particle_mouse_in", Kind::Particle},
    {"hotspot", "hintParticle", Kind::Particle},
    {"movable", "particle", Kind::Particle},
    {"hiddenbytype", "hiddenbytype_find", Kind::Particle},
    {"hint", "hint_fly", Kind::Particle},
    {"hint", "hint_end", Kind::Particle},
    {"inventory", "hint_fly", Kind::Particle},
    {"inventory", "hint_end", Kind::Particle},
    {"switchspot", "text_font", Kind::Font},
    {"default", "buttonfont", Kind::Font},
    {"default", "welcome_font", Kind::Font},
    {"default", "change_player_font", Kind::Font},
    {"default", "fontname", Kind::Font},
    {"inventory", "tooltip_font", Kind::Font},
    {"default", "start_level", Kind::Level},
};

// The word that failure messages use for a kind. The switch has no default, so a compiler that
// warns about unhandled enumerators can point at a kind added without a word; the return after it
// serves a value outside the enumerators.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Model: return "2D model";
    case Kind::ClickMask: return "click mask";
    case Kind::Texture: return "texture";
    case Kind::Font: return "font";
    case Kind::Effect: return "sound";
    case Kind::Music: return "music";
    case Kind::Ambient: return "ambient sound";
    case Kind::VideoFile: return "video";
    case Kind::VideoTexture: return "video texture";
    case Kind::Particle: return "particle";
    case Kind::TextId: return "text id";
    case Kind::Message: return "message";
    case Kind::Level: return "level";
    case Kind::MiniGame: return "mini-game";
    case Kind::Trigger: return "trigger";
    case Kind::Task: return "task";
    case Kind::Counter: return "counter";
    case Kind::Entity: return "entity";
    }
    return "name";
}

// Cuts the text at any one of the separator characters, strips spaces (not tabs) from both ends of
// each piece and drops the empty ones. With ";|" the text " a ; ;b|" gives "a" and "b".
std::vector<std::string> Pieces(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The bound includes text.size(), so the rest after the last separator gets its own round. For
    // "a;" the second round starts at 2, finds an empty piece and leaves start at 3, which ends
    // the loop.
    while (start <= text.size()) {
        // After the last separator find_first_of gives npos. Taking the text's size instead
        // matters for the loop: npos + 1 would wrap to 0 and start over from the beginning.
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        std::string piece = text.substr(start, end - start);
        const size_t first = piece.find_first_not_of(' ');
        const size_t last = piece.find_last_not_of(' ');
        piece = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        start = end + 1;
    }
    return pieces;
}

// The names a value holds in its shape.
std::vector<std::string> NamesIn(const std::string& value, Shape shape) {
    switch (shape) {
    // A single name is taken as written, neither trimmed nor split, so a space or a ';' in the
    // cell counts as part of the name looked up.
    case Shape::One: return value.empty() ? std::vector<std::string>() : std::vector<std::string>{value};
    case Shape::FirstField: {
        // Without a ';' find gives npos and substr keeps the whole value. Pieces then only trims:
        // "ID ;10;20;W" gives "ID", and a value that begins with ';' gives no name.
        const std::vector<std::string> fields = Pieces(value.substr(0, value.find(';')), ";");
        return fields;
    }
    case Shape::List: return Pieces(value, ";|");
    case Shape::GuidPieces: {
        std::vector<std::string> guids;
        for (const std::string& piece : Pieces(value, ";|")) {
            // Four dashes mark a piece as meant to be a Guid. This is looser than IsGuidText, so a
            // Guid with a wrong digit is still handed on and refused by Problem, while pieces such
            // as "90" or "-1.5" are passed over.
            if (std::count(piece.begin(), piece.end(), '-') == 4) {
                guids.push_back(piece);
            }
        }
        return guids;
    }
    }
    return {};
}

// Accepts hex digits of either case in groups of 8, 4, 4, 4 and 12 with a dash between them, 32 +
// 4 = 36 characters. Braces or spaces around the Guid change the length and are refused.
bool IsGuidText(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i++) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // can have for bytes above 127.
        if (dash ? text[i] != '-' : std::isxdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

// One spelling for a Guid however it was written; empty for no Guid.
std::string GuidKey(const std::string& text) {
    // The result has the spelling of AsString, the same one BlobGuidText gives. Ids read from text
    // and ids read from 16-byte cells can therefore be compared as plain strings, which the id
    // sets rely on.
    if (!IsGuidText(text)) {
        return "";
    }
    return Util::Guid::FromStringStatic(Util::String(text.c_str())).AsString().AsCharPtr();
}

// The entity an action takes as its target, asked of the action itself: it
// reads its statement as in the game, so a new action needs no word here.
// Only the entity-argument family reads "entity" into its target, and of it
// only the classes that keep the family's reading; an action that reads
// "entity" as its own (an item given, an anchor scrolled to) or never reads
// it takes none. Nil for none, as for text that is no Guid.
Util::Guid TargetOf(const Util::String& piece, const Util::CommandLineArgs& args) {
    // The class is looked up before an action is created, because the static_cast below holds only
    // for a class derived from ActionEntFromArg. A class name the factory does not know gives no
    // target here and is not reported.
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(Util::String("Actions::") + args.GetArg(0));
    if (rtti == nullptr || !rtti->IsDerivedFrom(Actions::ActionEntFromArg::RTTI)) {
        return Util::Guid();
    }
    const Ptr<Actions::Action> action = Actions::CreateAction(piece);
    const auto* family = static_cast<const Actions::ActionEntFromArg*>(action.Get());
    return family->IsEntityGiven() ? family->GetEntityGuid() : Util::Guid();
}

// An "Action" statement's actions run in one sequence, which hands the
// first target among them to every action: an entity that a later action
// names is never acted on. Empty when the actions name one entity at most;
// else why the statement is refused.
std::string SeveralTargets(const Util::Array<Util::String>& pieces) {
    // Distinct targets in the order written. Actions on A, B and A again give two targets and the
    // names "A, B"; three actions on A give one target and an empty answer.
    std::vector<Util::Guid> targets;
    std::string names;
    for (const Util::String& piece : pieces) {
        const Util::CommandLineArgs args(piece);
        // A blank piece has no argument 0, which TargetOf needs as the class name.
        if (args.GetNumArgs() == 0) {
            continue;
        }
        // The same Guid in another spelling is the same entity.
        const Util::Guid target = TargetOf(piece, args);
        if (target.IsValid() && std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(target);
            // The target is already in the list here, so a size of 1 means the first name, which
            // gets no comma. The message shows the argument as the statement spells it.
            names += (targets.size() == 1 ? "" : ", ") + std::string(args.GetString("entity").AsCharPtr());
        }
    }
    if (targets.size() < 2) {
        return "";
    }
    return "its actions name the entities " + names +
           ", but one statement's actions all act on the first entity named: give each entity an Action statement "
           "of its own";
}

// Gives an empty text for a cell of another type, a blob of another length and a Guid that IsValid
// refuses. The lookups take an empty text as no name, so such a cell is passed over rather than
// reported.
std::string BlobGuidText(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_BLOB ||
        sqlite3_column_bytes(row, column) != Util::Guid::kSizeBytes) {
        return "";
    }
    const Util::Guid guid(static_cast<const unsigned char*>(sqlite3_column_blob(row, column)), Util::Guid::kSizeBytes);
    return guid.IsValid() ? guid.AsString().AsCharPtr() : "";
}

// The cell as the names it holds: text as written, a 16-byte blob as its Guid.
std::string CellText(sqlite3_stmt* row, int column) {
    // Numbers and NULL give an empty text, which CheckTable and CheckUnique skip. The result is a
    // copy, which callers need because SQLite's own pointer ends with the next step or finalize.
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_TEXT: return reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    case SQLITE_BLOB: return BlobGuidText(row, column);
    default: return "";
    }
}

// Calls onRow once per result row. onRow has no way to end the loop, so callers that want to stop
// at a failure keep a flag and return early for the remaining rows. A query that does not compile,
// for example on a table the database lacks, gives no rows and false; LoadIds relies on this to
// leave a set empty.
template <class ROW>
bool RefQuery(sqlite3* db, const std::string& sql, ROW onRow) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        onRow(statement);
    }
    // finalize returns the error of a failed step, so a read that breaks off gives false even
    // though onRow has already seen the earlier rows.
    return sqlite3_finalize(statement) == SQLITE_OK;
}

// Views do not count, as the type is part of the query. The name is bound as a value and needs no
// quoting; the comparison respects upper and lower case.
bool HasTable(sqlite3* db, const std::string& table) {
    bool found = false;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// A name in double quotes that is no column reads as a text in SQLite: ask first.
bool HasColumn(sqlite3* db, const std::string& table, const std::string& column) {
    bool found = false;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, column.c_str(), -1, SQLITE_TRANSIENT);
    found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Sorted by name, so that the order of the checks, and with it the first failure reported, does
// not depend on the order in which the tables were created.
std::vector<std::string> TableNames(sqlite3* db) {
    std::vector<std::string> names;
    RefQuery(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
             [&](sqlite3_stmt* row) { names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))); });
    return names;
}

// The caller owns the handle and closes it. Read-only mode also means that a missing file is an
// error and is not created as an empty database.
sqlite3* OpenReadOnly(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same; closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The instance tables the categories name, in category order.
std::vector<std::string> InstanceTables(sqlite3* statics, sqlite3* game) {
    std::vector<std::string> tables;
    RefQuery(statics, "SELECT CategoryInstanceTable FROM \"_Categories\" ORDER BY rowid", [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        const std::string table = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        // Categories may share a table, and it must be listed once: CheckDatabases checks entity
        // Guids of all listed tables against one map, so a second pass over the same table would
        // report its first Guid as a duplicate. A table that the game database lacks is left out.
        if (!table.empty() && HasTable(game, table) &&
            std::find(tables.begin(), tables.end(), table) == tables.end()) {
            tables.push_back(table);
        }
    });
    return tables;
}

// How a message names a row: by its Name, else its Id, else its Guid, else its number.
std::string RowName(sqlite3* db, const std::string& table, int64_t rowid) {
    std::string name;
    for (const char* column : {"Name", "Id", "Guid", "TaskGUID"}) {
        // The loop moves on when a column is absent, and also when its cell gives an empty text. A
        // row with a NULL Name and the Id "hall" is called "hall"; an Id stored as a number is
        // passed over because CellText gives nothing for it.
        if (!HasColumn(db, table, column)) {
            continue;
        }
        RefQuery(db, "SELECT " + Quoted(column) + " FROM " + Quoted(table) + " WHERE rowid = " + std::to_string(rowid),
                 [&](sqlite3_stmt* row) { name = CellText(row, 0); });
        if (!name.empty()) {
            return name;
        }
    }
    // The last resort is the rowid with a '#' in front, such as "#12".
    name = std::to_string(rowid);
    name.insert(name.begin(), '#');
    return name;
}

} // namespace

// Makes an SQL identifier by wrapping the name in double quotes and doubling those inside it: a"b
// becomes "a""b". It is for table and column names; values are bound or written as numbers.
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

ReferenceCheck::ReferenceCheck(const std::string& treeFolder, const std::string& layoutFolder)
    : _tree(treeFolder), _layouts(layoutFolder) {}

ReferenceCheck::~ReferenceCheck() = default;

// The path is a plain text key, so it has to be spelled exactly as in the later call of
// CheckDatabases. A second call for the same path replaces the earlier origins; without origins
// the messages name the database file only.
void ReferenceCheck::SetRowOrigins(const std::string& dbPath, const RowOrigins& origins) {
    _origins[dbPath] = origins;
}

// Later failures leave the first message in place. The result is false in every case, so callers
// can return it or assign it to their flag directly.
bool ReferenceCheck::Fail(const std::string& message) {
    if (_error.empty()) {
        _error = message;
    }
    return false;
}

// Gives an empty text when the file is there, else the reason. The name as written is tested
// first, since it has already been joined into relativePath and could otherwise lead the lookup
// out of the folder meant for its kind.
std::string ReferenceCheck::FileProblem(const char* what, const std::string& value,
                                        const std::string& relativePath) const {
    if (!IO::PathComponent::IsSafePath(Util::String(value.c_str()))) {
        return std::string("the ") + what + " '" + value + "' would leave its folder";
    }
    if (!fs::is_regular_file(fs::path(_tree) / relativePath)) {
        return std::string("the ") + what + " '" + value + "' is not in the data tree (" + relativePath + ")";
    }
    return "";
}

std::string ReferenceCheck::ModelTexture(const std::string& modelName) {
    // Each model is read once per object. The cache also holds empty results, so a model without a
    // texture is not loaded again for each row that names it.
    const auto known = _modelTextures.find(modelName);
    if (known != _modelTextures.end()) {
        return known->second;
    }
    const fs::path file = fs::absolute(fs::path(_tree) / "export_win32/w2dmodels/levels" / (modelName + ".wmdl"));
    // The engine's own reader: what it reads is what the game will read.
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    model->SetResourceId(Util::String(file.string().c_str()));
    model->SetLoader(Ptr<Resources::ResourceLoader>(W2D::W2DModelLoader::Create()));
    // The state is read right after Load, so loading has to be finished when that call returns.
    model->SetAsyncEnabled(false);
    model->Load();
    model->SetLoader(nullptr);
    // The texture name is copied into a std::string before Unload. It stays empty unless the model
    // reached Loaded.
    const bool loaded = model->GetState() == Resources::Resource::Loaded;
    const std::string texture = loaded ? model->GetTextureName().AsCharPtr() : "";
    model->Unload();
    _modelTextures[modelName] = texture;
    return texture;
}

// The one place where a name of any kind is judged; an empty result means it was found. Level,
// MiniGame, Trigger, Task, Counter and Entity are looked up in sets that CheckDatabases fills, so
// before that each such name is refused. The file kinds need only the tree, and the text kinds
// load their sources themselves.
std::string ReferenceCheck::Problem(Kind kind, const std::string& value) {
    switch (kind) {
    case Kind::Model:
    case Kind::ClickMask: {
        const std::string what = KindName(kind);
        const std::string problem =
            FileProblem(what.c_str(), value, "export_win32/w2dmodels/levels/" + value + ".wmdl");
        if (!problem.empty()) {
            return problem;
        }
        // A model "door" that draws with "hall" needs w2dmodels/levels/door.wmdl and
        // textures/hall.jpg, and as a click mask textures/hall.png as well. A model without a
        // texture name passes, but a click mask has nothing to be cut from then.
        const std::string texture = ModelTexture(value);
        if (texture.empty()) {
            return kind == Kind::ClickMask ? "the click mask '" + value + "' names no texture" : "";
        }
        const std::string picture = "export_win32/textures/" + texture + ".jpg";
        if (!fs::is_regular_file(fs::path(_tree) / picture)) {
            return "the " + what + " '" + value + "' draws with the texture '" + texture +
                   "', which is not in the data tree (" + picture + ")";
        }
        // A click mask is cut from the texture's alpha picture.
        const std::string mask = "export_win32/textures/" + texture + ".png";
        if (kind == Kind::ClickMask && !fs::is_regular_file(fs::path(_tree) / mask)) {
            return "the click mask '" + value + "' needs the alpha picture of the texture '" + texture +
                   "', which is not in the data tree (" + mask + ")";
        }
        return "";
    }
    case Kind::Texture: return FileProblem("texture", value, "export_win32/textures/" + value + ".jpg");
    case Kind::Font: {
        // A font consists of two files of the same name; when both are absent, the message names
        // the .fnt file.
        const std::string problem = FileProblem("font", value, "export_win32/fonts/" + value + ".fnt");
        return problem.empty() ? FileProblem("font", value, "export_win32/fonts/" + value + ".dds") : problem;
    }
    case Kind::Effect: return FileProblem("sound", value, "export_win32/audio/effects/" + value + ".ogg");
    case Kind::Music: return FileProblem("music", value, "export_win32/audio/music/" + value + ".ogg");
    case Kind::Ambient: return FileProblem("ambient sound", value, "export_win32/audio/ambient/" + value + ".ogg");
    case Kind::VideoFile: return FileProblem("video", value, "export_win32/video/" + value);
    case Kind::VideoTexture:
        return FileProblem("video texture", value, "export_win32/video/" + value + "/" + value);
    case Kind::Particle:
        return FileProblem("particle", value, "export_win32/w2dmodels/particles/" + value + "/" + value + ".mpt");
    case Kind::TextId:
        if (!IsGuidText(value)) {
            return "'" + value + "' is no text id";
        }
        // LoadTexts comes before the lookup because _textWindows is filled there. The lookup uses
        // GuidKey, so the spelling of the id may differ from the one in the sheet.
        if (!LoadTexts()) {
            return "the text id " + value + " has no texts to be found in (export/texts.xml)";
        }
        return _textWindows.count(GuidKey(value)) != 0 ? "" : "the text id " + value + " is not in export/texts.xml";
    case Kind::Message: {
        const std::string problem = Problem(Kind::TextId, value);
        if (!problem.empty()) {
            return problem;
        }
        // The TextId check above has loaded the texts and found this id, so the operator[] meets
        // an existing entry and adds none.
        const std::string& window = _textWindows[GuidKey(value)];
        if (window.empty()) {
            return "the text id " + value + " has no window type (texts.xml), so no message window shows it";
        }
        if (!LoadWindowTitles() || _windowTitles.count(window) == 0) {
            return "the text id " + value + " is shown in the window '" + window + "', which windows.xml does not hold";
        }
        return "";
    }
    case Kind::Level:
        return _levels.count(value) != 0 ? "" : "the level '" + value + "' is no row of _Instance_Levels";
    case Kind::MiniGame:
        return _miniGames.count(value) != 0 ? "" : "the mini-game '" + value + "' is no row of _Instance_MiniGame";
    case Kind::Trigger:
    case Kind::Task:
    case Kind::Counter:
    case Kind::Entity: {
        if (!IsGuidText(value)) {
            return "'" + value + "' is no Guid of " + (kind == Kind::Entity ? "an " : "a ") + KindName(kind);
        }
        // The set and the table name are picked by the same chain of kinds and have to stay in
        // step, or a message would name a table that was not searched. Entity is the fallthrough
        // of both.
        const std::set<std::string>& ids = kind == Kind::Trigger ? _triggers
                                           : kind == Kind::Task  ? _tasks
                                           : kind == Kind::Counter ? _counters
                                                                   : _entities;
        const char* table = kind == Kind::Trigger ? "_Instance_Trigger"
                            : kind == Kind::Task  ? "_Instance_Task"
                            : kind == Kind::Counter ? "_Instance_Counters"
                                                    : "any instance table";
        if (ids.count(GuidKey(value)) != 0) {
            return "";
        }
        return std::string("the ") + KindName(kind) + " " + value + " is no row of " + table;
    }
    }
    return "";
}

// Reads the id, font and window type columns of all sheets into _textWindows. False means the file
// is absent or cannot be opened, and the next call tries again. Bad fonts and windows found on the
// way do not change the result: they go through Fail, and CheckDatabases picks them up from _error
// at its end.
bool ReferenceCheck::LoadTexts() {
    if (_textsLoaded) {
        return true;
    }
    const fs::path file = fs::absolute(fs::path(_tree) / "export/texts.xml");
    if (!fs::is_regular_file(file)) {
        return false;
    }
    Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
    reader->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI(file.string().c_str())));
    if (!reader->Open()) {
        return false;
    }
    for (int table = 0; table < reader->GetNumTables(); table++) {
        const int id = reader->FindColumnIndex("id", table);
        const int font = reader->FindColumnIndex("font", table);
        const int windowType = reader->FindColumnIndex("WindowType", table);
        // Row 0 is left out, and a sheet without an "id" column is skipped whole. The other two
        // columns are optional; without them the row has an empty font or window.
        for (int row = 1; id >= 0 && row < reader->GetNumRows(table); row++) {
            const std::string where = std::string("texts.xml: sheet ") + reader->GetTableName(table).AsCharPtr() +
                                      " row " + std::to_string(row) + " column ";
            const std::string window = windowType >= 0 ? reader->GetElement(row, windowType, table).AsCharPtr() : "";
            const std::string key = GuidKey(reader->GetElement(row, id, table).AsCharPtr());
            // A row whose id is no Guid cannot be named by anyone and is not stored, but its font
            // and window are still checked below. When an id occurs twice, the later row's window
            // type counts.
            if (!key.empty()) {
                _textWindows[key] = window;
            }
            const std::string fontName = font >= 0 ? reader->GetElement(row, font, table).AsCharPtr() : "";
            const std::string problem = fontName.empty() ? "" : Problem(Kind::Font, fontName);
            if (!problem.empty()) {
                Fail(where + "font: " + problem);
            }
            // Windows are checked here only when a layout folder was given. With a folder but no
            // readable windows.xml, each row that has a window type is a failure.
            if (!window.empty() && !_layouts.empty() && (!LoadWindowTitles() || _windowTitles.count(window) == 0)) {
                Fail(where + "WindowType: the window '" + window + "' is not in the message layout windows.xml");
            }
        }
    }
    reader->Close();
    _textsLoaded = true;
    return true;
}

bool ReferenceCheck::LoadWindowTitles() {
    if (_windowsLoaded) {
        return !_windowTitles.empty();
    }
    // Set before the attempt, so a missing or unreadable windows.xml is tried once. Later calls
    // answer by whether any title was found.
    _windowsLoaded = true;
    const fs::path file = fs::absolute(fs::path(_layouts) / "windows.xml");
    if (_layouts.empty() || !fs::is_regular_file(file)) {
        return false;
    }
    Ptr<IO::XmlReader> xml = IO::XmlReader::Create();
    xml->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI(file.string().c_str())));
    if (!xml->Open()) {
        return false;
    }
    // Only "Window" elements directly below the root count, and those without a title are ignored.
    if (xml->SetToFirstChild("Window")) {
        do {
            if (xml->HasAttr("title")) {
                _windowTitles.insert(xml->GetString("title").AsCharPtr());
            }
        } while (xml->SetToNextChild("Window"));
    }
    xml->Close();
    return !_windowTitles.empty();
}

// Goes from the exact to the general: the place noted for this very cell, else the place the row
// was inserted, else the bare file name of the database when the path, table or row has no
// origins.
std::string ReferenceCheck::Origin(const std::string& dbPath, const std::string& table, int64_t rowid,
                                   const std::string& column) const {
    const auto db = _origins.find(dbPath);
    if (db == _origins.end()) {
        return fs::path(dbPath).filename().string();
    }
    const auto rows = db->second.find(table);
    if (rows == db->second.end() || rows->second.count(rowid) == 0) {
        return fs::path(dbPath).filename().string();
    }
    const RowOrigin& origin = rows->second.at(rowid);
    const auto cell = origin.columns.find(column);
    return cell != origin.columns.end() ? cell->second : origin.inserted;
}

// The start of every message about a cell. For a database game.db without origins it reads
// "game.db: table T row 'R' column C: ", and the caller appends the problem.
std::string ReferenceCheck::CellPlace(const std::string& dbPath, const std::string& table, int64_t rowid,
                                      const std::string& row, const std::string& column) const {
    return Origin(dbPath, table, rowid, column) + ": table " + table + " row '" + row + "' column " + column + ": ";
}

// Has to run before CheckTable and CheckScripts, whose lookups use these sets. A table that is
// absent leaves its set empty, so a name that refers to it is then refused, and the result is true
// in any case.
bool ReferenceCheck::LoadIds(sqlite3* game) {
    const auto texts = [&](const std::string& sql, std::set<std::string>& into) {
        RefQuery(game, sql, [&](sqlite3_stmt* row) {
            const unsigned char* text = sqlite3_column_text(row, 0);
            if (text != nullptr) {
                into.insert(reinterpret_cast<const char*>(text));
            }
        });
    };
    const auto guids = [&](const std::string& sql, std::set<std::string>& into) {
        RefQuery(game, sql, [&](sqlite3_stmt* row) {
            const std::string guid = BlobGuidText(row, 0);
            if (!guid.empty()) {
                into.insert(guid);
            }
        });
    };
    texts("SELECT Id FROM \"_Instance_Levels\"", _levels);
    texts("SELECT Name FROM \"_Instance_MiniGame\"", _miniGames);
    // Triggers are known by TaskGUID, not by a "Guid" column as tasks and counters are.
    guids("SELECT TaskGUID FROM \"_Instance_Trigger\"", _triggers);
    guids("SELECT Guid FROM \"_Instance_Task\"", _tasks);
    guids("SELECT Guid FROM \"_Instance_Counters\"", _counters);
    return true;
}

// The caller's map decides how far uniqueness reaches: one map passed for several tables makes a
// value unique across all of them, a fresh map only within one. Empty cells are not compared, and
// a table or column that is absent passes.
bool ReferenceCheck::CheckUnique(sqlite3* db, const std::string& dbPath, const std::string& table,
                                 const std::string& column, std::map<std::string, std::string>& seen,
                                 const char* what) {
    if (!HasTable(db, table) || !HasColumn(db, table, column)) {
        return true;
    }
    bool ok = true;
    RefQuery(db, "SELECT rowid, " + Quoted(column) + " FROM " + Quoted(table) + " ORDER BY rowid",
             [&](sqlite3_stmt* row) {
                 const std::string value = CellText(row, 1);
                 if (!ok || value.empty()) {
                     return;
                 }
                 const int64_t rowid = sqlite3_column_int64(row, 0);
                 // emplace leaves an existing entry alone, so at->second still tells where the
                 // value stood first, and the message can name both places.
                 const auto [at, added] = seen.emplace(value, Origin(dbPath, table, rowid, column) + " in " + table);
                 if (!added) {
                     ok = Fail(CellPlace(dbPath, table, rowid, RowName(db, table, rowid), column) + "the " + what +
                               " '" + value + "' is listed twice (also at " + at->second + ")");
                 }
             });
    return ok;
}

bool ReferenceCheck::CheckTable(sqlite3* db, const std::string& dbPath, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    // A table without a rowid, for one, does not compile here and is passed over. Where it
    // compiles, the rowid is column 0 and the table's own columns start at 1.
    if (sqlite3_prepare_v2(db, ("SELECT rowid, * FROM " + Quoted(table) + " ORDER BY rowid").c_str(), -1, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return true;
    }
    const int columns = sqlite3_column_count(statement);
    std::vector<std::string> names;
    for (int c = 0; c < columns; c++) {
        names.push_back(sqlite3_column_name(statement, c));
    }
    // Searches from 1 to leave out the added rowid. The result is an index into the statement's
    // row, ready for CellText, or -1 when the table has no such column.
    const auto indexOf = [&](const char* name) {
        const auto found = std::find(names.begin() + 1, names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    };
    const int nameColumn = indexOf("Name");
    const int idColumn = indexOf("Id");
    const int videoNames = indexOf("VideoNames");
    bool ok = true;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        const int64_t rowid = sqlite3_column_int64(statement, 0);
        const std::string row = RowName(db, table, rowid);
        // Returns the running ok and clears it on failure. Callers leave their own loop over names
        // on false, and the ok in the conditions of the two outer loops ends the columns and rows.
        const auto check = [&](const std::string& column, Kind kind, const std::string& name) {
            const std::string problem = Problem(kind, name);
            if (!problem.empty()) {
                ok = Fail(CellPlace(dbPath, table, rowid, row, column) + problem);
            }
            return ok;
        };
        for (int c = 1; ok && c < columns; c++) {
            const std::string value = CellText(statement, c);
            if (value.empty()) {
                continue;
            }
            for (const ColumnRule& rule : kColumnRules) {
                if (names[c] != rule.column) {
                    continue;
                }
                for (const std::string& name : NamesIn(value, rule.shape)) {
                    if (!check(names[c], rule.kind, name)) {
                        break;
                    }
                }
            }
            // A level's pictures lie in the level's own folder.
            if (names[c] == "Textures" && table == "_Instance_Levels" && idColumn >= 0) {
                for (const std::string& name : Pieces(value, ";")) {
                    // For a level with the Id "L1" the piece "a" is looked up as "levels/L1/a",
                    // which is the file export_win32/textures/levels/L1/a.jpg.
                    if (!check(names[c], Kind::Texture, "levels/" + CellText(statement, idColumn) + "/" + name)) {
                        break;
                    }
                }
            }
            // A character's clips are files below "video:" and play into the
            // texture of its name; a plain video's file lies in a folder of its
            // own name and plays into that folder's texture.
            if (names[c] == "VideoFiles" && videoNames >= 0) {
                for (const std::string& file : Pieces(value, ";")) {
                    if (!check(names[c], Kind::VideoFile, file)) {
                        break;
                    }
                }
                if (ok && nameColumn >= 0) {
                    // The place given is the column "Name", because that cell and not the list of
                    // clips decides which texture is needed.
                    check("Name", Kind::VideoTexture, CellText(statement, nameColumn));
                }
            } else if (names[c] == "VideoFiles") {
                // The value "intro.ogv" gives the base "intro", so the file is looked for at
                // video/intro/intro.ogv and the texture at video/intro/intro. The texture is asked
                // for only when the file was found.
                const std::string base = fs::path(value).replace_extension().string();
                if (check(names[c], Kind::VideoFile, base + "/" + value)) {
                    check(names[c], Kind::VideoTexture, base);
                }
            }
        }
    }
    sqlite3_finalize(statement);
    return ok;
}

// Takes each content apart the way the engine's SplitList does and looks up the arguments that
// kArgumentRules lists. After that, an "Action" content that passed is tested for more than one
// target entity.
bool ReferenceCheck::CheckScripts(sqlite3* db, const std::string& dbPath) {
    // The callback below reads the columns by position (1 the Guid, 2 the type, 3 the content), so
    // both lists must keep this order.
    const struct {
        const char* table;
        const char* columns;
        const char* listKind;
        const char* contentColumn;
    } scripts[] = {
        {"_Scripts_Statements", "rowid, StatementGUID, StatementType, StatementContent", "Action", "StatementContent"},
        {"_Scripts_Conditions", "rowid, ConditionGUID, ConditionType, ConditionContent", "Atom", "ConditionContent"},
    };
    bool ok = true;
    for (const auto& script : scripts) {
        if (!ok || !HasTable(db, script.table)) {
            continue;
        }
        RefQuery(db, std::string("SELECT ") + script.columns + " FROM " + script.table + " ORDER BY rowid",
                 [&](sqlite3_stmt* row) {
                     const unsigned char* kind = sqlite3_column_text(row, 2);
                     const unsigned char* content = sqlite3_column_text(row, 3);
                     // Only rows of the list kind hold pieces with arguments: "Action" in the
                     // statements, "Atom" in the conditions. Rows of other types, or with a NULL
                     // type or content, are passed over.
                     if (!ok || kind == nullptr || content == nullptr ||
                         std::strcmp(reinterpret_cast<const char*>(kind), script.listKind) != 0) {
                         return;
                     }
                     const std::string place = CellPlace(dbPath, script.table, sqlite3_column_int64(row, 0),
                                                         BlobGuidText(row, 1), script.contentColumn);
                     const Util::String text(reinterpret_cast<const char*>(content));
                     const Util::Array<Util::String> pieces = Script::ScriptStatement::SplitList(text);
                     for (const Util::String& piece : pieces) {
                         const Util::CommandLineArgs args(piece);
                         if (!ok || args.GetNumArgs() == 0) {
                             continue;
                         }
                         const std::string statement = args.GetArg(0).AsCharPtr();
                         for (const ArgumentRule& rule : kArgumentRules) {
                             if ((rule.statement != nullptr && statement != rule.statement) || !args.HasArg(rule.key)) {
                                 continue;
                             }
                             const std::string value = args.GetString(rule.key).AsCharPtr();
                             // An argument that is present but empty has to fail, unlike an empty
                             // table cell. NamesIn would give no names for it, so a single empty
                             // name is put in its place and reported as naming nothing.
                             const std::vector<std::string> names =
                                 value.empty() ? std::vector<std::string>{""} : NamesIn(value, rule.shape);
                             for (const std::string& name : names) {
                                 const std::string problem =
                                     name.empty() ? std::string(rule.key) + " names nothing" : Problem(rule.kind, name);
                                 if (!problem.empty()) {
                                     Util::String shown = piece;
                                     shown.Trim(" ");
                                     ok = Fail(place + "'" + shown.AsCharPtr() + "': " + problem);
                                     break;
                                 }
                             }
                             // The break above leaves only the loop over names. This one ends the
                             // rules, and the tests of ok at the top of the other loops skip the
                             // remaining pieces, rows and tables.
                             if (!ok) {
                                 break;
                             }
                         }
                     }
                     const std::string targets =
                         ok && std::strcmp(script.listKind, "Action") == 0 ? SeveralTargets(pieces) : "";
                     if (!targets.empty()) {
                         Util::String shown = text;
                         shown.Trim(" ");
                         ok = Fail(place + "'" + shown.AsCharPtr() + "': " + targets);
                     }
                 });
    }
    return ok;
}

// The order matters: first the id sets and all entity Guids, then the uniqueness of the ids, then
// the cells and scripts that refer to them. Failures after opening are carried in ok instead of
// returning, so both handles are closed at the end.
bool ReferenceCheck::CheckDatabases(const std::string& staticDbPath, const std::string& gameDbPath) {
    sqlite3* statics = OpenReadOnly(staticDbPath);
    sqlite3* game = OpenReadOnly(gameDbPath);
    if (statics == nullptr || game == nullptr) {
        // One of the two may have opened; closing the null one does nothing.
        sqlite3_close(statics);
        sqlite3_close(game);
        return Fail((statics == nullptr ? staticDbPath : gameDbPath) + ": cannot read");
    }
    LoadIds(game);
    // The texts' own fonts are checked once, whether or not a row names a text.
    if (fs::is_regular_file(fs::path(_tree) / "export/texts.xml")) {
        LoadTexts();
    }
    // Entities are found by Guid across all categories: one Guid, one row.
    std::map<std::string, std::string> seen;
    bool ok = true;
    for (const std::string& table : InstanceTables(statics, game)) {
        ok = ok && CheckUnique(game, gameDbPath, table, "Guid", seen, "entity Guid");
        // Entities of all instance tables are gathered before CheckTable runs, because a row may
        // name an entity of a later table. Guid is left unquoted, so in a table without that
        // column the query fails instead of reading it as a text.
        RefQuery(game, "SELECT Guid FROM " + Quoted(table), [&](sqlite3_stmt* row) {
            const std::string guid = BlobGuidText(row, 0);
            if (!guid.empty()) {
                _entities.insert(guid);
            }
        });
    }
    const struct {
        const char* table;
        const char* column;
        const char* what;
    } uniques[] = {
        {"_Instance_Levels", "Id", "level"},           {"_Instance_MiniGame", "Name", "mini-game"},
        {"_Instance_Trigger", "Name", "trigger name"}, {"_Instance_Trigger", "TaskGUID", "trigger Guid"},
        {"_Instance_Task", "Guid", "task Guid"},       {"_Instance_Counters", "Guid", "counter Guid"},
    };
    for (const auto& unique : uniques) {
        // A new map for each entry, so a task and a counter may share a Guid, and a trigger's name
        // is compared with other trigger names only.
        std::map<std::string, std::string> values;
        ok = ok && CheckUnique(game, gameDbPath, unique.table, unique.column, values, unique.what);
    }
    for (const auto& [db, path] : {std::pair{statics, staticDbPath}, std::pair{game, gameDbPath}}) {
        for (const std::string& table : TableNames(db)) {
            ok = ok && CheckTable(db, path, table);
        }
    }
    ok = ok && CheckScripts(statics, staticDbPath);
    sqlite3_close(statics);
    sqlite3_close(game);
    // _error is asked as well because LoadTexts reports bad fonts and windows through Fail without
    // returning false.
    return ok && _error.empty();
}

// Checks the node the reader stands on, then its children depth first, and leaves the reader on
// that same node whether or not a check failed. The recursion relies on this, since the loop goes
// on from there to the next child.
bool ReferenceCheck::CheckXmlNode(IO::XmlReader& xml, const std::string& file) {
    const std::string node = xml.GetCurrentNodeName().AsCharPtr();
    const std::string where = file + ":" + std::to_string(xml.GetCurrentNodeLineNumber()) + ": element " + node +
                              (xml.HasAttr("id") ? std::string(" '") + xml.GetString("id").AsCharPtr() + "'" : "");
    const struct {
        const char* attr;
        Kind kind;
    } attrs[] = {
        {"texture", Kind::Texture}, {"guid", Kind::TextId}, {"ptc", Kind::Particle}, {"font", Kind::Font},
    };
    // Goes by attribute name alone, whatever the element is called. Here "guid" is a text id, not
    // an entity, and an empty attribute is taken as not given.
    for (const auto& attr : attrs) {
        const std::string value = xml.HasAttr(attr.attr) ? xml.GetString(attr.attr).AsCharPtr() : "";
        const std::string problem = value.empty() ? "" : Problem(attr.kind, value);
        if (!problem.empty()) {
            return Fail(where + " attribute " + attr.attr + ": " + problem);
        }
    }
    // A video element N plays the file N/N.ogv.
    const std::string video = xml.HasAttr("videoname") ? xml.GetString("videoname").AsCharPtr() : "";
    // The video "intro" is looked for as export_win32/video/intro/intro.ogv.
    const std::string problem = video.empty() ? "" : Problem(Kind::VideoFile, video + "/" + video + ".ogv");
    if (!problem.empty()) {
        return Fail(where + " attribute videoname: " + problem);
    }
    bool ok = true;
    // The last SetToNextChild goes back to the parent; a failure stops on the child.
    if (xml.SetToFirstChild()) {
        do {
            ok = CheckXmlNode(xml, file);
        } while (ok && xml.SetToNextChild());
        if (!ok) {
            xml.SetToParent();
        }
    }
    return ok;
}

bool ReferenceCheck::CheckLayouts() {
    std::vector<fs::path> layouts;
    std::error_code error;
    // With the error_code form a folder that cannot be opened gives an empty loop instead of an
    // exception, and the check then passes with no layouts. Subfolders are not entered, and the
    // extension has to be ".xml" in lower case.
    for (const fs::directory_entry& entry : fs::directory_iterator(_layouts, error)) {
        if (entry.path().extension() == ".xml") {
            layouts.push_back(entry.path());
        }
    }
    // The iteration order of a folder is unspecified; sorting makes the first failure the same on
    // every run.
    std::sort(layouts.begin(), layouts.end());
    for (const fs::path& layout : layouts) {
        Ptr<IO::XmlReader> xml = IO::XmlReader::Create();
        xml->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI(fs::absolute(layout).string().c_str())));
        // A layout that does not parse is the reader's fatal error, naming it.
        if (!xml->Open()) {
            return Fail(layout.filename().string() + ": cannot read");
        }
        const bool ok = CheckXmlNode(*xml, layout.filename().string());
        xml->Close();
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A missing configuration passes, since there is nothing in it to look up. The "start_level" key
// is compared with the levels that CheckDatabases has loaded.
bool ReferenceCheck::CheckConfig(const std::string& configPath) {
    if (!fs::is_regular_file(configPath)) {
        return true;
    }
    Ptr<IO::XmlReader> xml = IO::XmlReader::Create();
    xml->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI(fs::absolute(configPath).string().c_str())));
    if (!xml->Open()) {
        return Fail(fs::path(configPath).filename().string() + ": cannot read");
    }
    const std::string file = fs::path(configPath).filename().string();
    bool ok = true;
    if (xml->SetToFirstChild("section")) {
        do {
            const std::string section = xml->HasAttr("title") ? xml->GetString("title").AsCharPtr() : "";
            if (xml->SetToFirstChild("attrName")) {
                do {
                    const std::string key = xml->HasAttr("title") ? xml->GetString("title").AsCharPtr() : "";
                    const std::string value = xml->HasAttr("value") ? xml->GetString("value").AsCharPtr() : "";
                    for (const SettingRule& rule : kSettingRules) {
                        if (section != rule.section || (rule.key != nullptr && key != rule.key)) {
                            continue;
                        }
                        // An empty value is looked up too, unlike an empty layout attribute, so a
                        // key listed in the rules has to name something once it is present.
                        const std::string problem = Problem(rule.kind, value);
                        if (!problem.empty()) {
                            ok = Fail(file + ":" + std::to_string(xml->GetCurrentNodeLineNumber()) + ": section " +
                                      section + " key " + key + ": " + problem);
                            break;
                        }
                    }
                } while (ok && xml->SetToNextChild("attrName"));
                // On success the last SetToNextChild returns to the section, which the outer loop
                // needs to find the next one. A failure stops on the attrName, so this step back
                // is made by hand.
                if (!ok) {
                    xml->SetToParent();
                }
            }
        } while (ok && xml->SetToNextChild("section"));
    }
    xml->Close();
    return ok;
}

} // namespace DataTool
