#include "managers/TextsManagerBase.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "game/GameAttributes.h"
#include "io/ExcelXmlReader.h"
#include "io/FileStream.h"
#include "io/IoServer.h"
#include "ui/UISeams.h"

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
    Ptr<IO::FileStream> stream = IO::FileStream::Create();
    stream->SetURI(uri);
    Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
    reader->SetStream(stream.Cast<IO::Stream>());
    if (!reader->Open()) {
        return;
    }
    for (int table = 0; table < reader->GetNumTables(); ++table) {
        for (int row = 1; row < reader->GetNumRows(table); ++row) {
            const Util::String idText = TextsManagerCell(*reader, table, row, "id");
            if (idText.IsEmpty() || TextsManagerCountDashes(idText) != 4) {
                continue;
            }
            const Util::Guid id = Util::Guid::FromStringStatic(idText);
            const Util::String text = TextsManagerCell(*reader, table, row, "text");
            // The first row of an id wins.
            if (!_windowTypes.Contains(id)) {
                _windowTypes.Add(id, TextsManagerCell(*reader, table, row, "WindowType"));
            }
            if (!_fonts.Contains(id)) {
                _fonts.Add(id, TextsManagerCell(*reader, table, row, "font"));
            }
            if (!text.IsEmpty() && !_texts.Contains(id)) {
                _texts.Add(id, text);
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
