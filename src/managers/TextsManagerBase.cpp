#include "managers/TextsManagerBase.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "game/GameAttributes.h"

CORVANE_IMPLEMENT_CLASS(TextsManagerBase, "TMA1", Game::Manager);

namespace {
const char* const kTextsManagerVariablesTable = "_System_Variables";
}

TextsManagerBase::TextsManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextsManagerBase::~TextsManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void TextsManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    LoadSystemVariables();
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
