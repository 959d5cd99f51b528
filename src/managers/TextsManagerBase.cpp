#include "managers/TextsManagerBase.h"

#include "db/Database.h"
#include "foundation/core/Debug.h"
#include "db/Reader.h"
#include "game/GameAttributes.h"
#include "io/ExcelXmlReader.h"
#include "io/IoServer.h"
#include "ui/UISeams.h"

#include <set>

CORVANE_IMPLEMENT_CLASS(TextsManagerBase, "TMA1", Game::Manager);

namespace {
const char* const kTextsManagerVariablesTable = "_System_Variables";

// The cell of a column of the row, empty when the table has no such column.
Util::String TextsManagerCell(const IO::ExcelXmlReader& reader, int table, int row, const char* column) {
    const int index = reader.FindColumnIndex(column, table);
    return index == -1 ? Util::String() : reader.GetElement(row, index, table);
}

int TextsManagerCountDashes(const Util::String& text) {
    int dashes = 0;
    for (int i = 0; i < text.Length(); ++i) {
        dashes += text[i] == '-' ? 1 : 0;
    }
    return dashes;
}

template <class VALUE>
VALUE TextsManagerFind(const Util::Dictionary<Util::Guid, VALUE>& table, const Util::Guid& id) {
    const int index = table.FindIndex(id);
    return index == -1 ? VALUE() : table.ValueAtIndex(index);
}

void TextsManagerPut(Util::Dictionary<Util::Guid, Util::String>& table, const Util::Guid& id,
                     const Util::String& value) {
    const int index = table.FindIndex(id);
    if (index == -1) {
        table.Add(id, value);
    } else {
        table.ValueAtIndex(index) = value;
    }
}

} // namespace

TextsManagerBase::TextsManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextsManagerBase::~TextsManagerBase() {
    UI::Seams().getText = nullptr;
    UI::Seams().getFont = nullptr;
    CORVANE_DESTRUCT_SINGLETON;
}

void TextsManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    LoadTexts();
    LoadSystemVariables();
    UI::Seams().getText = [this](const Util::Guid& id) { return GetText(id); };
    UI::Seams().getFont = [this](const Util::Guid& id) { return GetFont(id); };
}

void TextsManagerBase::OnDeactivate() {
    UI::Seams().getText = nullptr;
    UI::Seams().getFont = nullptr;
    _texts.Clear();
    Game::Manager::OnDeactivate();
}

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
    if (!io || !io->FileExists(uri)) {
        return;
    }
    // Through the IO server, so that a texts file inside a mounted archive is
    // read like a loose one.
    const Ptr<IO::Stream> stream = io->CreateStream(uri);
    if (!stream.IsValid()) {
        return;
    }
    Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
    reader->SetStream(stream);
    if (!reader->Open()) {
        return;
    }
    // Window types and fonts outlive a deactivation; repeats are judged per file.
    std::set<Util::Guid> seen;
    for (int table = 0; table < reader->GetNumTables(); ++table) {
        if (!reader->HasColumn("id", table) || !reader->HasColumn("text", table)) {
            Core::Warning("TextsManager: worksheet '%s' of '%s' has no \"id\" or \"text\" column, skipped.\n",
                          reader->GetTableName(table).AsCharPtr(), uri.AsString().AsCharPtr());
            continue;
        }
        for (int row = 1; row < reader->GetNumRows(table); ++row) {
            const Util::String idText = TextsManagerCell(*reader, table, row, "id");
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
            TextsManagerPut(_windowTypes, id, TextsManagerCell(*reader, table, row, "WindowType"));
            TextsManagerPut(_fonts, id, TextsManagerCell(*reader, table, row, "font"));
            const Util::String text = TextsManagerCell(*reader, table, row, "text");
            if (!text.IsEmpty()) {
                TextsManagerPut(_texts, id, text);
            }
        }
    }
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
