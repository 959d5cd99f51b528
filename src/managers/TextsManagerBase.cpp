/*
 * Loads the game's texts from a spreadsheet into three dictionaries keyed by id and answers
 * lookups from them, with a fallback text for an unknown id. Activation fills the tables and the
 * localisation value first and then installs two callbacks through which the UI asks for texts and
 * fonts. The callbacks hold a bare pointer to the manager, so both deactivation and destruction
 * take them back. Parsing gathers the accepted rows of the whole file before it touches a table,
 * and the fill step relies on each id occurring there once.
 */
#include "managers/TextsManagerBase.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/GameAttributes.h"
#include "io/ExcelXmlReader.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "ui/UISeams.h"

#include <set>
#include <vector>

CORVANE_IMPLEMENT_CLASS(TextsManagerBase, "TMA1", Game::Manager);

namespace {
const char* const kTextsManagerVariablesTable = "_System_Variables";

// A GUID in its usual text form, 8-4-4-4-12 digits, has exactly four dashes, so the count weeds
// out blank cells and notes before anything is parsed.
int TextsManagerCountDashes(const Util::String& text) {
    int dashes = 0;
    for (int i = 0; i < text.Length(); ++i) {
        dashes += text[i] == '-' ? 1 : 0;
    }
    return dashes;
}

// Returns a copy, so the answer for a missing id can be a freshly built VALUE(), an empty string
// for the tables here.
template <class VALUE>
VALUE TextsManagerFind(const Util::Dictionary<Util::Guid, VALUE>& table, const Util::Guid& id) {
    const int index = table.FindIndex(id);
    return index == -1 ? VALUE() : table.ValueAtIndex(index);
}

struct TextsManagerRow {
    Util::Guid id;
    Util::String text;
    Util::String windowType;
    Util::String font;
};

// Puts one column of the rows into a table: sorted once into an empty table
// (the usual first load), one by one over what an earlier load left.
void TextsManagerFill(Util::Dictionary<Util::Guid, Util::String>& table, const std::vector<TextsManagerRow>& rows,
                      Util::String TextsManagerRow::*column, bool skipEmpty) {
    // Settled once before the loop, since the table stops being empty with the first Add. The bulk
    // path does no lookup and so needs rows without repeated ids, which ParseTexts ensures.
    const bool bulk = table.IsEmpty();
    if (bulk) {
        table.BeginBulkAdd();
    }
    for (const TextsManagerRow& row : rows) {
        const Util::String& value = row.*column;
        // With skipEmpty a blank value adds no entry and does not overwrite an older one; a blank
        // text with no older entry therefore reads as the fallback of GetText.
        if (skipEmpty && value.IsEmpty()) {
            continue;
        }
        const int index = bulk ? -1 : table.FindIndex(row.id);
        if (index == -1) {
            table.Add(row.id, value);
        } else {
            table.ValueAtIndex(index) = value;
        }
    }
    if (bulk) {
        table.EndBulkAdd();
    }
}

} // namespace

TextsManagerBase::TextsManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextsManagerBase::~TextsManagerBase() {
    // The callbacks capture this and would dangle if the manager were destroyed without
    // OnDeactivate having run.
    UI::Seams().getText = nullptr;
    UI::Seams().getFont = nullptr;
    CORVANE_DESTRUCT_SINGLETON;
}

void TextsManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    LoadTexts();
    LoadSystemVariables();
    // Installed last, so the UI finds the tables filled from its first lookup.
    UI::Seams().getText = [this](const Util::Guid& id) { return GetText(id); };
    UI::Seams().getFont = [this](const Util::Guid& id) { return GetFont(id); };
}

void TextsManagerBase::OnDeactivate() {
    UI::Seams().getText = nullptr;
    UI::Seams().getFont = nullptr;
    // Only the texts are dropped. On the next activation they load in bulk again, while window
    // types and fonts already present are updated entry by entry.
    _texts.Clear();
    Game::Manager::OnDeactivate();
}

// Hands out a reference into the manager, which must not be kept across OnDeactivate or another
// load.
const Util::String& TextsManagerBase::GetText(const Util::Guid& id) const {
    const int index = _texts.FindIndex(id);
    return index == -1 ? _defaultText : _texts.ValueAtIndex(index);
}

Util::String TextsManagerBase::GetWindowType(const Util::Guid& id) const {
    return TextsManagerFind(_windowTypes, id);
}

Util::String TextsManagerBase::GetFont(const Util::Guid& id) const {
    return TextsManagerFind(_fonts, id);
}

void TextsManagerBase::LoadTexts() {
    ParseTexts("texts.xml");
}

void TextsManagerBase::ParseTexts(const Util::String& fileName) {
    const IO::URI uri("export:" + fileName);
    IO::IoServer* io = IO::IoServer::Instance();
    if (!io) {
        return;
    }
    // Through the IO server, so that a texts file inside a mounted archive is
    // read like a loose one. The texts come with every install: without them
    // each text would read "!TEXT ID NOT FOUND!", so a missing file is fatal.
    const Ptr<IO::Stream> stream = io->FileExists(uri) ? io->CreateStream(uri) : nullptr;
    Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
    if (stream.IsValid()) {
        reader->SetStream(stream);
    }
    // Open is tried only with a stream attached; both failures end in the same error.
    if (!stream.IsValid() || !reader->Open()) {
        Core::Error("TextsManagerBase::ParseTexts: can't open 'export:%s' (%s: %s)!", fileName.AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    // Window types and fonts outlive a deactivation; repeats are judged per file.
    std::set<Util::Guid> seen;
    std::vector<TextsManagerRow> rows;
    for (int table = 0; table < reader->GetNumTables(); ++table) {
        const int idColumn = reader->FindColumnIndex("id", table);
        const int textColumn = reader->FindColumnIndex("text", table);
        if (idColumn == -1 || textColumn == -1) {
            Core::Warning("TextsManager: worksheet '%s' of '%s' has no \"id\" or \"text\" column, skipped.\n",
                          reader->GetTableName(table).AsCharPtr(), uri.AsString().AsCharPtr());
            continue;
        }
        const int windowTypeColumn = reader->FindColumnIndex("WindowType", table);
        const int fontColumn = reader->FindColumnIndex("font", table);
        // Starts at 1 because row 0 carries the column headings.
        for (int row = 1; row < reader->GetNumRows(table); ++row) {
            const Util::String& idText = reader->GetElement(row, idColumn, table);
            if (idText.IsEmpty() || TextsManagerCountDashes(idText) != 4) {
                continue;
            }
            const Util::Guid id = Util::Guid::FromStringStatic(idText);
            if (!id.IsValid()) {
                continue;
            }
            // The first row of an id wins.
            if (!seen.insert(id).second) {
                Core::Warning("TextsManager: text id %s repeated in worksheet '%s' of '%s'; the first row is kept.\n",
                              idText.AsCharPtr(), reader->GetTableName(table).AsCharPtr(), uri.AsString().AsCharPtr());
                continue;
            }
            // A worksheet without the optional columns still yields rows, with empty strings in
            // their place.
            rows.push_back({id, reader->GetElement(row, textColumn, table),
                            windowTypeColumn == -1 ? Util::String() : reader->GetElement(row, windowTypeColumn, table),
                            fontColumn == -1 ? Util::String() : reader->GetElement(row, fontColumn, table)});
        }
    }
    TextsManagerFill(_windowTypes, rows, &TextsManagerRow::windowType, false);
    TextsManagerFill(_fonts, rows, &TextsManagerRow::font, false);
    TextsManagerFill(_texts, rows, &TextsManagerRow::text, true);
    reader->Close();
}

void TextsManagerBase::LoadSystemVariables() {
    const Ptr<Db::Database> database = GetStaticDatabase();
    if (!database.IsValid() || !database->HasTable(kTextsManagerVariablesTable)) {
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kTextsManagerVariablesTable);
    if (!reader->Open()) {
        return;
    }
    // Each row overwrites the value before it: of three rows the third stays, and an empty table
    // changes nothing.
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        _localisation = reader->GetString(Attr::VariableValue);
    }
    reader->Close();
}

Util::String TextsManagerBase::GetLocale() {
    _localisation.FirstCharToUpper();
    return _localisation;
}
