/*
 * Keeps the game's categories, each pairing a template table in the static database with an
 * instance table in the game database, and hands out entries that name a row of a value table.
 * Activation reads the category list and the templates; LoadInstances then fills one dataset per
 * category with a level's rows. Creating, changing and deleting work on those rows in memory until
 * SaveInstances commits them. Searches look in memory first and then, if allowed, pull matching
 * rows from the database into the same tables. The level operations at the end use datasets of
 * their own and commit at once.
 */
#include "game/CategoryManager.h"

#include "db/Column.h"
#include "db/Database.h"
#include "db/DbFactory.h"
#include "db/FilterSet.h"
#include "db/Reader.h"
#include "db/Table.h"
#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "game/FactoryManager.h"
#include "game/GameAttributes.h"

CORVANE_IMPLEMENT_CLASS(CategoryManager, "MCAT", Game::Manager);

namespace {

constexpr const char* kCategoryManagerLevelTable = "_Instance_Levels";

// An empty name stands for a category that has no such table, so it is answered without asking the
// database.
bool CategoryManagerDbHasTable(const Ptr<Db::Database>& database, const Util::String& name) {
    return !name.IsEmpty() && database.IsValid() && database->HasTable(name);
}

// The attribute exists in the stored table, so a WHERE clause may name it.
bool CategoryManagerIsCommittedColumn(const Db::Table& table, const Attr::AttrId& attrId) {
    return table.HasColumn(attrId) && table.GetColumn(table.GetColumnIndex(attrId)).committed;
}

// SQLite refuses an expression tree deeper than 1000, and a chain of ORs is
// as deep as it is long: longer lists are split in halves, each in its own
// block, so the depth grows with the logarithm of the count.
constexpr int kCategoryManagerFlatChecks = 64;

// Joins the checks of rows[begin] up to, but not including, rows[end] with OR. For 200 rows the
// range splits into 100 and 100, and each of these into 50 and 50, which gives four flat chains of
// 50 inside two levels of blocks. The caller passes at least one row, since an empty range would
// leave its block without a condition.
void CategoryManagerAddGuidChecks(Db::FilterSet& filter, const Db::ValueTable& values, const Util::Array<int>& rows,
                                  int begin, int end) {
    if (end - begin <= kCategoryManagerFlatChecks) {
        for (int i = begin; i < end; i++) {
            if (i > begin) {
                filter.AddOr();
            }
            filter.AddEqualCheck(Attr::Attribute(Attr::Guid, values.GetGuid(Attr::Guid, rows[i])));
        }
        return;
    }
    const int middle = begin + (end - begin) / 2;
    filter.BeginBlock();
    CategoryManagerAddGuidChecks(filter, values, rows, begin, middle);
    filter.EndBlock();
    filter.AddOr();
    filter.BeginBlock();
    CategoryManagerAddGuidChecks(filter, values, rows, middle, end);
    filter.EndBlock();
}

} // namespace

CategoryManager::Entry::Entry(const Util::String& category, const Ptr<Db::ValueTable>& valueTable, int32_t row)
    : category(category), valueTable(valueTable), row(row) {}

CategoryManager::CategoryManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CategoryManager::~CategoryManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

// The categories come first because LoadTemplates walks the list that LoadCategories fills.
void CategoryManager::OnActivate() {
    Game::Manager::OnActivate();
    LoadCategories();
    LoadTemplates();
    _dummyValueTable = Db::ValueTable::Create();
}

void CategoryManager::OnDeactivate() {
    _categories.Clear();
    _categoryIndex.Clear();
    _attrCategories.Clear();
    _dummyValueTable = nullptr;
    Game::Manager::OnDeactivate();
}

// Fills _categories in row order, and _categoryIndex with each name's position in it. Other
// methods pass these positions around and _attrCategories stores them, so the list must not be
// reordered or shortened while the manager is active. A missing database or table is fatal, since
// nothing else here works without the list.
void CategoryManager::LoadCategories() {
    const Ptr<Db::Database>& database = Game::Manager::GetStaticDatabase();
    if (!database.IsValid()) {
        Core::Error("CategoryManager::LoadCategories(): error opening _Category table!");
    }
    Ptr<Db::Reader> reader = Db::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(database);
    reader->SetTableName("_Categories");
    if (!reader->Open()) {
        Core::Error("CategoryManager::LoadCategories(): error opening _Category table!");
    }
    // A hand-edited table may lack a column: it then reads as the default.
    const auto readString = [&](const Attr::AttrId& attrId) {
        return reader->HasAttr(attrId) ? reader->GetString(attrId) : Util::String();
    };
    const auto readBool = [&](const Attr::AttrId& attrId) { return reader->HasAttr(attrId) && reader->GetBool(attrId); };
    for (int row = 0; row < reader->GetNumRows(); row++) {
        reader->SetToRow(row);
        Category category;
        category.name = readString(Attr::CategoryName);
        if (_categoryIndex.Contains(category.name)) {
            Core::Warning("CategoryManager::LoadCategories(): category '%s' listed twice; the first row is used\n",
                          category.name.AsCharPtr());
            continue;
        }
        category.isVirtual = readBool(Attr::IsVirtualCategory);
        category.isSpecial = readBool(Attr::IsSpecialCategory);
        category.templateTable = readString(Attr::CategoryTemplateTable);
        category.instanceTable = readString(Attr::CategoryInstanceTable);
        _categories.Append(category);
        _categoryIndex.Add(category.name, _categories.Size() - 1);
    }
    reader->Close();
}

// A category whose template table is missing keeps an invalid dataset, and the template lookups
// test for that before they use it.
void CategoryManager::LoadTemplates() {
    const Ptr<Db::Database>& database = Game::Manager::GetStaticDatabase();
    for (Category& category : _categories) {
        if (!CategoryManagerDbHasTable(database, category.templateTable)) {
            continue;
        }
        Ptr<Db::Dataset> dataset = database->GetTableByName(category.templateTable)->CreateDataset();
        dataset->AddAllTableColumns();
        dataset->PerformQuery(false);
        category.templateDataset = dataset;
    }
}

// Reads the rows whose "Level" equals the given level, with all columns of the table. The table
// must exist, so callers test HasInstanceTable first. The level check stays in the dataset's
// filter afterwards, which is why AppendDatabaseRows clears the filter before its own query.
Ptr<Db::Dataset> CategoryManager::MakeLevelDataset(const Ptr<Db::Database>& database, const Util::String& tableName,
                                                   const Util::String& level) const {
    Ptr<Db::Dataset> dataset = database->GetTableByName(tableName)->CreateDataset();
    dataset->AddAllTableColumns();
    dataset->GetFilterSet()->AddEqualCheck(Attr::Attribute(Attr::Level, level));
    dataset->PerformQuery(false);
    return dataset;
}

// Asks the database at each call and stores no answer, because the game database can be another
// one after a new game or a load.
bool CategoryManager::HasInstanceTable(const Category& category) const {
    return CategoryManagerDbHasTable(Game::Manager::GetGameDatabase(), category.instanceTable);
}

// Works in three passes whose order matters: the datasets must exist before the blueprints declare
// their attributes, since AddAttr puts columns into a loaded dataset, and the index is built last
// so that it also covers columns the second pass added to the tables.
void CategoryManager::LoadInstances(const Util::String& level) {
    const Ptr<Db::Database>& database = Game::Manager::GetGameDatabase();
    for (Category& category : _categories) {
        if (!HasInstanceTable(category)) {
            continue;
        }
        const Ptr<Db::Table>& table = database->GetTableByName(category.instanceTable);
        if (table->GetPrimaryColumnIndex() < 0) {
            // Saves keep their change records, so without a replacing key every
            // save would insert the new rows again and drop updates and deletes.
            Core::Warning("CategoryManager::LoadInstances(): instance table '%s' has no primary key; its changes "
                          "are not saved correctly\n",
                          category.instanceTable.AsCharPtr());
        }
        category.instanceDataset = MakeLevelDataset(database, category.instanceTable, level);
    }
    // Every blueprint declares its attributes; tests without a factory manager skip it.
    if (FactoryManager::HasInstance()) {
        FactoryManager::Instance()->SetupCategoryAttrs();
    }
    for (int c = 0; c < _categories.Size(); c++) {
        if (HasInstanceTable(_categories[c])) {
            IndexTableColumns(c);
        }
    }
}

// Records that the category has the attribute. A position is listed once however often it is
// reported; a repeated one would make FindInstances search the same category twice and return its
// rows twice.
void CategoryManager::IndexAttr(const Attr::AttrId& attrId, int categoryIndex) {
    if (!_attrCategories.Contains(attrId)) {
        _attrCategories.Add(attrId, Util::Array<int>());
    }
    Util::Array<int>& positions = _attrCategories[attrId];
    if (positions.FindIndex(categoryIndex) < 0) {
        positions.Append(categoryIndex);
    }
}

// Reads the columns of the database table object and not those of the value table;
// CopyInstanceToCategory adds the latter itself.
void CategoryManager::IndexTableColumns(int categoryIndex) {
    const Ptr<Db::Dataset>& dataset = _categories[categoryIndex].instanceDataset;
    if (dataset.IsValid()) {
        for (const Db::Column& column : dataset->GetTable()->GetColumns()) {
            IndexAttr(column.attrId, categoryIndex);
        }
    }
}

// Returns positions in _categories, or null for an attribute that no category has listed. The
// pointer leads into the index, so use it before further attributes are indexed.
const Util::Array<int>* CategoryManager::GetAttrCategories(const Attr::AttrId& attrId) const {
    const int index = _attrCategories.FindIndex(attrId);
    return index < 0 ? nullptr : &_attrCategories.ValueAtIndex(index);
}

// Opens a batch: BeginAddAttrs, then AddAttr for each attribute, then EndAddAttrs. An unknown
// category selects -1, so each AddAttr that follows warns and does nothing, and EndAddAttrs just
// closes the batch.
void CategoryManager::BeginAddAttrs(const Util::String& category) {
    _addingAttrs = true;
    _currentCategory = FindCategory(category, "BeginAddAttrs");
    if (_currentCategory >= 0 && _categories[_currentCategory].instanceDataset.IsValid()) {
        _categories[_currentCategory].instanceDataset->GetValueTable()->BeginAddColumns();
    }
}

// Gives the attribute to both halves of the dataset: the value table, so that loaded rows can hold
// it, and the table object, so that a later commit can store it. Each is tested on its own because
// one may have the column already. Without a loaded dataset the attribute is still indexed, and
// searches then pass over the category.
void CategoryManager::AddAttr(const Attr::AttrId& attrId) {
    if (_currentCategory < 0) {
        Core::Warning("CategoryManager::AddAttr(): no category selected for '%s'\n", attrId.GetName().AsCharPtr());
        return;
    }
    const Ptr<Db::Dataset>& dataset = _categories[_currentCategory].instanceDataset;
    if (dataset.IsValid()) {
        const Ptr<Db::ValueTable>& values = dataset->GetValueTable();
        if (!values->HasColumn(attrId)) {
            values->AddColumn(attrId, true);
        }
        const Ptr<Db::Table>& table = dataset->GetTable();
        if (!table->HasColumn(attrId)) {
            table->AddColumn(Db::Column(attrId, Db::Column::Default));
        }
    }
    IndexAttr(attrId, _currentCategory);
}

// The category stays selected after the batch; _addingAttrs is what tells whether a batch is open,
// so AddAttrToCategory tests both.
void CategoryManager::EndAddAttrs() {
    if (_currentCategory >= 0 && _categories[_currentCategory].instanceDataset.IsValid()) {
        _categories[_currentCategory].instanceDataset->GetValueTable()->EndAddColumns();
    }
    _addingAttrs = false;
}

// Can be called inside or outside a batch. If the open batch is for the same category, the
// attribute simply joins it; otherwise it gets a short batch of its own.
void CategoryManager::AddAttrToCategory(const Util::String& category, const Attr::AttrId& attrId) {
    const int index = FindCategory(category, "AddAttrToCategory");
    if (index < 0) {
        return;
    }
    if (_addingAttrs && index == _currentCategory) {
        AddAttr(attrId);
        return;
    }
    // The nested batch overwrites both fields. With a batch open on category 2 and a call for
    // category 5, they read 5 and false after EndAddAttrs; putting back 2 and true lets the outer
    // batch go on with its own category.
    const int selected = _currentCategory;
    const bool adding = _addingAttrs;
    BeginAddAttrs(category);
    AddAttr(attrId);
    EndAddAttrs();
    _currentCategory = selected;
    _addingAttrs = adding;
}

// Ties the entity to the row through the row's user data, so that any entry for the same table and
// row leads to it. This stores a plain pointer and takes no reference to the entity here.
void CategoryManager::SetInstanceEntity(const Entry& entry, Game::Entity* entity) {
    if (!entry.IsValid()) {
        Core::Warning("CategoryManager::SetInstanceEntity(): entry of category '%s' has no row\n",
                      entry.category.AsCharPtr());
        return;
    }
    entry.valueTable->SetRowUserData(entry.row, entity);
}

// The cast relies on the user data having been stored from an Entity pointer, as SetInstanceEntity
// does. An entry without a row gives null without a warning.
Game::Entity* CategoryManager::GetInstanceEntity(const Entry& entry) const {
    if (!entry.IsValid()) {
        return nullptr;
    }
    return static_cast<Game::Entity*>(entry.valueTable->GetRowUserData(entry.row));
}

// Turns a name into a position in _categories, or -1 after a warning that carries the calling
// method's name. Callers therefore pass -1 on without warning again.
int CategoryManager::FindCategory(const Util::String& name, const char* caller) const {
    const int index = _categoryIndex.FindIndex(name);
    if (index < 0) {
        Core::Warning("CategoryManager::%s(): no category '%s'\n", caller, name.AsCharPtr());
        return -1;
    }
    return _categoryIndex.ValueAtIndex(index);
}

// An unknown name gives a shared empty category, so the reference can always be read. A known one
// refers into _categories, which OnDeactivate clears.
const CategoryManager::Category& CategoryManager::GetCategory(const Util::String& name) const {
    static const Category empty;
    const int index = FindCategory(name, "GetCategory");
    return index < 0 ? empty : _categories[index];
}

Ptr<Db::ValueTable> CategoryManager::GetTemplateTable(const Util::String& category) const {
    const int index = FindCategory(category, "GetTemplateTable");
    if (index < 0 || !_categories[index].templateDataset.IsValid()) {
        return nullptr;
    }
    return _categories[index].templateDataset->GetValueTable();
}

// A position of -1 returns null silently because FindCategory has already warned; a category
// without a loaded dataset gets its warning here.
Ptr<Db::ValueTable> CategoryManager::InstanceTableOf(int categoryIndex, const char* caller) const {
    if (categoryIndex < 0) {
        return nullptr;
    }
    const Category& category = _categories[categoryIndex];
    if (!category.instanceDataset.IsValid()) {
        Core::Warning("CategoryManager::%s(): category '%s' has no instances loaded\n", caller,
                      category.name.AsCharPtr());
        return nullptr;
    }
    return category.instanceDataset->GetValueTable();
}

// The first row with the id wins. An unknown category, a table without "Id" and an id that is not
// found all give an entry without a row, unlike CreateInstance, where a missing id is fatal.
CategoryManager::Entry CategoryManager::FindTemplate(const Util::String& category, const Util::String& templateId) const {
    const Ptr<Db::ValueTable> templates = GetTemplateTable(category);
    if (!templates.IsValid() || !templates->HasColumn(Attr::Id)) {
        return Entry();
    }
    const Util::Array<int> rows = templates->FindRowIndicesByAttr(Attr::Attribute(Attr::Id, templateId), true);
    return rows.IsEmpty() ? Entry() : Entry(category, templates, rows[0]);
}

// With a category given, that one is searched; without one, the categories the index lists for the
// attribute are tried in order and the first match ends the search. The index is built from
// instance tables and declared attributes, not from template tables, so an attribute that only
// templates have is found by naming the category.
CategoryManager::Entry CategoryManager::FindTemplateByAttr(const Attr::Attribute& attr,
                                                           const Util::String& category) const {
    Util::Array<int> searched;
    if (!category.IsEmpty()) {
        const int index = FindCategory(category, "FindTemplateByAttr");
        if (index < 0) {
            return Entry();
        }
        searched.Append(index);
    } else if (const Util::Array<int>* listed = GetAttrCategories(attr.GetAttrId())) {
        searched = *listed;
    }
    for (const int index : searched) {
        const Category& candidate = _categories[index];
        if (!candidate.templateDataset.IsValid()) {
            continue;
        }
        const Ptr<Db::ValueTable>& templates = candidate.templateDataset->GetValueTable();
        if (!templates->HasColumn(attr.GetAttrId())) {
            continue;
        }
        const Util::Array<int> rows = templates->FindRowIndicesByAttr(attr, true);
        if (!rows.IsEmpty()) {
            return Entry(candidate.name, templates, rows[0]);
        }
    }
    return Entry();
}

// Copies the template's row into the target category's instance table. Unusable categories give an
// entry without a row, but a missing template id is fatal. The entry carries entryCategory, which
// need not be the category whose table holds the row.
CategoryManager::Entry CategoryManager::CreateFromTemplate(int templateCategory, const Util::String& templateId,
                                                           int targetCategory, const Util::String& entryCategory) {
    if (templateCategory < 0 || targetCategory < 0) {
        return Entry();
    }
    const Category& source = _categories[templateCategory];
    if (!source.templateDataset.IsValid()) {
        Core::Warning("CategoryManager::CreateInstance(): category '%s' has no templates\n", source.name.AsCharPtr());
        return Entry();
    }
    const Ptr<Db::ValueTable> instances = InstanceTableOf(targetCategory, "CreateInstance");
    if (!instances.IsValid()) {
        return Entry();
    }
    const Ptr<Db::ValueTable>& templates = source.templateDataset->GetValueTable();
    Util::Array<int> rows;
    // Without an "Id" column rows stays empty, and the call ends in the same error as an unknown
    // id.
    if (templates->HasColumn(Attr::Id)) {
        rows = templates->FindRowIndicesByAttr(Attr::Attribute(Attr::Id, templateId), true);
    }
    if (rows.IsEmpty()) {
        Core::Error("CategoryManager::CreateInstance(): template id '%s' not found in category '%s'!\n",
                    templateId.AsCharPtr(), source.name.AsCharPtr());
    }
    // The false means that template columns the instance table lacks are not added to it;
    // CopyInstanceToCategory passes its createMissingColumns in the same place.
    const int row = instances->CopyExtRow(*templates, rows[0], false, -1);
    return Entry(entryCategory, instances, row);
}

CategoryManager::Entry CategoryManager::CreateInstance(const Util::String& category, const Util::String& templateId) {
    const int index = FindCategory(category, "CreateInstance");
    return CreateFromTemplate(index, templateId, index, category);
}

// The entry is named after the template's category although its row lies in the target's table.
// Code that needs the dataset of such an entry must compare the tables, as SaveInstances does.
CategoryManager::Entry CategoryManager::CreateInstance(const Util::String& templateCategory,
                                                       const Util::String& templateId,
                                                       const Util::String& targetCategory) {
    return CreateFromTemplate(FindCategory(templateCategory, "CreateInstance"), templateId,
                              FindCategory(targetCategory, "CreateInstance"), templateCategory);
}

// Adds one row and writes the attributes in order, creating a column for each one the table lacks.
// If an attribute is listed twice, the later value stands.
CategoryManager::Entry CategoryManager::CreateInstanceFromAttrs(const Util::String& category,
                                                                const Util::Array<Attr::Attribute>& attrs) {
    const Ptr<Db::ValueTable> instances =
        InstanceTableOf(FindCategory(category, "CreateInstanceFromAttrs"), "CreateInstanceFromAttrs");
    if (!instances.IsValid()) {
        return Entry();
    }
    const int row = instances->AddRow();
    for (const Attr::Attribute& attr : attrs) {
        if (!instances->HasColumn(attr.GetAttrId())) {
            instances->AddColumn(attr.GetAttrId(), true);
        }
        instances->SetAttr(attr, row);
    }
    return Entry(category, instances, row);
}

// The copy goes into the table of the original and keeps its category name, so it works for dummy
// entries too.
CategoryManager::Entry CategoryManager::CreateInstanceFromInstance(const Entry& entry) {
    if (!entry.IsValid()) {
        Core::Warning("CategoryManager::CreateInstanceFromInstance(): entry of category '%s' has no row\n",
                      entry.category.AsCharPtr());
        return Entry();
    }
    return Entry(entry.category, entry.valueTable, entry.valueTable->CopyRow(entry.row));
}

// Copies the row into the target's instance table, leaving the original where it is. With
// createMissingColumns the target gains the columns it lacks, which then have to be indexed as
// well.
CategoryManager::Entry CategoryManager::CopyInstanceToCategory(const Entry& entry, const Util::String& targetCategory,
                                                               bool createMissingColumns) {
    if (!entry.IsValid()) {
        Core::Warning("CategoryManager::CopyInstanceToCategory(): entry of category '%s' has no row\n",
                      entry.category.AsCharPtr());
        return Entry();
    }
    const int target = FindCategory(targetCategory, "CopyInstanceToCategory");
    const Ptr<Db::ValueTable> instances = InstanceTableOf(target, "CopyInstanceToCategory");
    if (!instances.IsValid()) {
        return Entry();
    }
    const int row = instances->CopyExtRow(*entry.valueTable, entry.row, createMissingColumns, -1);
    if (createMissingColumns) {
        IndexTableColumns(target);
        // The added columns reach the database table only at the next commit;
        // lookups by them must find the copy before that.
        for (int c = 0; c < instances->GetNumColumns(); c++) {
            IndexAttr(instances->GetColumnAttrId(c), target);
        }
    }
    return Entry(targetCategory, instances, row);
}

// Adds a row to a table that belongs to no category: searches do not find it, GetNumInstances does
// not count it and SaveInstances does not write it.
CategoryManager::Entry CategoryManager::CreateDummyInstance() {
    if (!_dummyValueTable.IsValid()) {
        Core::Warning("CategoryManager::CreateDummyInstance(): the manager is not active\n");
        return Entry();
    }
    return Entry("_Dummy", _dummyValueTable, _dummyValueTable->AddRow());
}

// The index narrows the search to the categories that have the attribute; one that is not indexed
// gives an empty result without a query.
Util::Array<CategoryManager::Entry> CategoryManager::FindInstancesByAttr(const Attr::Attribute& attr, bool loadedOnly,
                                                                        bool firstMatchOnly) {
    const Util::Array<int>* listed = GetAttrCategories(attr.GetAttrId());
    if (listed == nullptr) {
        return Util::Array<Entry>();
    }
    return FindInstances(*listed, Util::Array<Attr::Attribute>({attr}), loadedOnly, firstMatchOnly);
}

// Starts from all categories, since FindInstances itself drops those that lack one of the
// attributes.
Util::Array<CategoryManager::Entry> CategoryManager::FindInstancesByAttrs(const Util::Array<Attr::Attribute>& attrs,
                                                                         bool loadedOnly, bool firstMatchOnly) {
    Util::Array<int> all;
    for (int c = 0; c < _categories.Size(); c++) {
        all.Append(c);
    }
    return FindInstances(all, attrs, loadedOnly, firstMatchOnly);
}

// Searches in two passes: the loaded rows of all given categories first, then the database. A
// first-match search thus runs no query when a loaded row fits in any of the categories. The
// second pass gets the rows found by the first, to keep the query from reading them again.
Util::Array<CategoryManager::Entry> CategoryManager::FindInstances(const Util::Array<int>& categories,
                                                                  const Util::Array<Attr::Attribute>& attrs,
                                                                  bool loadedOnly, bool firstMatchOnly) {
    Util::Array<Entry> entries;
    Util::Array<int> searched;
    Util::Array<Util::Array<int>> loadedRows;
    for (const int c : categories) {
        const Category& category = _categories[c];
        if (!category.instanceDataset.IsValid()) {
            continue;
        }
        const Ptr<Db::ValueTable>& values = category.instanceDataset->GetValueTable();
        bool hasAll = true;
        for (const Attr::Attribute& attr : attrs) {
            hasAll = hasAll && values->HasColumn(attr.GetAttrId());
        }
        if (!hasAll) {
            continue;
        }
        // With firstMatchOnly a hit returns from inside the loop, so the database pass is then
        // reached with empty row lists.
        const Util::Array<int> rows = attrs.Size() == 1 ? values->FindRowIndicesByAttr(attrs[0], firstMatchOnly)
                                                        : values->FindRowIndicesByAttrs(attrs, firstMatchOnly);
        for (const int row : rows) {
            entries.Append(Entry(category.name, values, row));
            if (firstMatchOnly) {
                return entries;
            }
        }
        // searched and loadedRows grow together: loadedRows[i] holds the matches of category
        // searched[i].
        searched.Append(c);
        loadedRows.Append(rows);
    }
    if (loadedOnly) {
        return entries;
    }
    for (int i = 0; i < searched.Size(); i++) {
        if (AppendDatabaseRows(searched[i], attrs, loadedRows[i], firstMatchOnly, entries)) {
            break;
        }
    }
    return entries;
}

// Queries the category's table for rows that match all attributes and adds them to its loaded
// value table, so that the entries work like those of loaded rows. The rows stay there after the
// search: later searches see them, and SaveInstances covers them. Returns true when a first-match
// search is satisfied; false means go on, also when the query was skipped.
bool CategoryManager::AppendDatabaseRows(int categoryIndex, const Util::Array<Attr::Attribute>& attrs,
                                         const Util::Array<int>& loadedRows, bool firstMatchOnly,
                                         Util::Array<Entry>& entries) {
    const Category& category = _categories[categoryIndex];
    const Ptr<Db::Dataset>& dataset = category.instanceDataset;
    const Db::Table& table = *dataset->GetTable();
    for (const Attr::Attribute& attr : attrs) {
        // A column not yet committed has no stored values that could match, so the query is left
        // out without a warning.
        if (!CategoryManagerIsCommittedColumn(table, attr.GetAttrId())) {
            return false;
        }
    }
    const Ptr<Db::ValueTable>& values = dataset->GetValueTable();
    // Rows found in memory can be kept out of the query by their "Guid" alone. When the first pass
    // found none, the column is not needed.
    if (!loadedRows.IsEmpty() && (!CategoryManagerIsCommittedColumn(table, Attr::Guid) ||
                                  !values->HasColumn(Attr::Guid))) {
        Core::Warning("CategoryManager: table '%s' has no \"Guid\" column to tell loaded rows apart; its database "
                      "rows are not searched\n",
                      category.instanceTable.AsCharPtr());
        return false;
    }
    // Each attribute and each row to leave out takes one parameter of the query: 2 attributes and
    // 300 loaded matches need 302.
    if (attrs.Size() + loadedRows.Size() > kMaxQueryParameters) {
        Core::Warning("CategoryManager: %d rows of table '%s' are loaded, too many to leave out of a search; its "
                      "database rows are not searched\n",
                      loadedRows.Size(), category.instanceTable.AsCharPtr());
        return false;
    }

    const Ptr<Db::FilterSet>& filter = dataset->GetFilterSet();
    // Removes the level check left by MakeLevelDataset or the conditions of an earlier search. The
    // query therefore covers the stored rows of every level.
    filter->Clear();
    for (int i = 0; i < attrs.Size(); i++) {
        if (i > 0) {
            filter->AddAnd();
        }
        filter->AddEqualCheck(attrs[i]);
    }
    // For two attributes and two loaded matches the condition reads: a AND b AND NOT (g1 OR g2).
    // The block is needed so that NOT covers the whole chain and not just its first check.
    if (!loadedRows.IsEmpty()) {
        filter->AddAnd();
        filter->AddNot();
        filter->BeginBlock();
        CategoryManagerAddGuidChecks(*filter, *values, loadedRows, 0, loadedRows.Size());
        filter->EndBlock();
    }
    // With true the query keeps the present rows and appends its own, so the new rows start at the
    // old count: with 12 rows before and 3 found, they are 12, 13 and 14. Existing entries keep
    // their row numbers, which they depend on.
    const int before = values->GetNumRows();
    dataset->PerformQuery(true);
    for (int row = before; row < values->GetNumRows(); row++) {
        entries.Append(Entry(category.name, values, row));
        // Further rows the query brought in stay loaded although no entry is returned for them.
        if (firstMatchOnly) {
            return true;
        }
    }
    return false;
}

// Deletes the row in memory and queues the entry, so that SaveInstances knows which dataset has
// deletions to commit. A row that is already deleted is not deleted again, but its entry is still
// queued.
void CategoryManager::DeleteInstance(const Entry& entry) {
    if (!entry.IsValid()) {
        Core::Warning("CategoryManager::DeleteInstance(): entry of category '%s' has no row\n",
                      entry.category.AsCharPtr());
        return;
    }
    if (!entry.valueTable->IsRowDeleted(entry.row)) {
        entry.valueTable->DeleteRow(entry.row);
    }
    _deletedInstances.Append(entry);
}

// Writes the deletions first and then the changes of each loaded dataset. It opens no transaction
// itself; CleanupWorld calls it inside one so that the whole save commits together.
void CategoryManager::SaveInstances() {
    // An entry made from another category's template names that category;
    // the dataset to commit is the one that holds the entry's table.
    for (const Entry& entry : _deletedInstances) {
        for (const Category& category : _categories) {
            if (category.instanceDataset.IsValid() &&
                category.instanceDataset->GetValueTable().Get() == entry.valueTable.Get()) {
                category.instanceDataset->CommitDeletedRows();
                break;
            }
        }
    }
    _deletedInstances.Clear();
    for (const Category& category : _categories) {
        if (category.instanceDataset.IsValid()) {
            category.instanceDataset->CommitChanges(false);
        }
    }
}

// Counts the rows of the loaded tables, which include those that searches have brought in from
// other levels.
int CategoryManager::GetNumInstances() const {
    int count = 0;
    for (const Category& category : _categories) {
        if (category.instanceDataset.IsValid()) {
            count += category.instanceDataset->GetValueTable()->GetNumRows();
        }
    }
    return count;
}

// Makes new datasets and leaves the categories' own alone, so the level operations neither see
// unsaved changes in the loaded rows nor alter those rows.
Util::Array<Ptr<Db::Dataset>> CategoryManager::LoadLevelDatasets(const Util::String& level) const {
    Util::Array<Ptr<Db::Dataset>> datasets;
    for (const Category& category : _categories) {
        if (HasInstanceTable(category)) {
            datasets.Append(MakeLevelDataset(Game::Manager::GetGameDatabase(), category.instanceTable, level));
        }
    }
    return datasets;
}

namespace {

// The rows of "_Instance_Levels" whose "Id" is the level; null when the table
// or its "Id" column is missing.
Ptr<Db::Dataset> CategoryManagerLevelRows(const Util::String& level) {
    const Ptr<Db::Database>& database = Game::Manager::GetGameDatabase();
    if (!CategoryManagerDbHasTable(database, kCategoryManagerLevelTable)) {
        return nullptr;
    }
    const Ptr<Db::Table>& table = database->GetTableByName(kCategoryManagerLevelTable);
    if (!table->HasColumn(Attr::Id)) {
        return nullptr;
    }
    Ptr<Db::Dataset> dataset = table->CreateDataset();
    dataset->AddAllTableColumns();
    dataset->GetFilterSet()->AddEqualCheck(Attr::Attribute(Attr::Id, level));
    dataset->PerformQuery(false);
    return dataset;
}

// Copies every row of the value table with the column set to the value, and a
// new "Guid" when the table has one; with deleteOld the originals are deleted,
// which renames even a key column.
void CategoryManagerCopyRows(Db::ValueTable& values, const Attr::AttrId& column, const Util::String& value,
                             bool deleteOld) {
    // The count is taken before the loop because each pass appends a copy; reading it anew would
    // copy the copies without end.
    const int count = values.GetNumRows();
    for (int row = 0; row < count; row++) {
        const int copy = values.CopyRow(row);
        values.SetString(column, copy, value);
        // A copy that lives beside its original needs its own "Guid", or searches could not tell
        // the two apart. When the original goes, the copy takes its place and keeps the value.
        if (!deleteOld && values.HasColumn(Attr::Guid)) {
            Util::Guid guid;
            guid.Generate();
            values.SetGuid(Attr::Guid, copy, guid);
        }
        if (deleteOld) {
            values.DeleteRow(row);
        }
    }
}

} // namespace

// Instance rows are copied with a new "Level", the level's own row with a new "Id". Whether
// toLevel already exists is not checked; its rows would stay beside the copies, so callers ask
// LevelExists first if that matters.
void CategoryManager::CopyLevel(const Util::String& fromLevel, const Util::String& toLevel) {
    for (const Ptr<Db::Dataset>& dataset : LoadLevelDatasets(fromLevel)) {
        CategoryManagerCopyRows(*dataset->GetValueTable(), Attr::Level, toLevel, false);
        dataset->CommitChanges(true);
    }
    if (const Ptr<Db::Dataset> levels = CategoryManagerLevelRows(fromLevel); levels.IsValid()) {
        CategoryManagerCopyRows(*levels->GetValueTable(), Attr::Id, toLevel, false);
        levels->CommitChanges(true);
    }
}

void CategoryManager::DeleteLevel(const Util::String& level) {
    Util::Array<Ptr<Db::Dataset>> datasets = LoadLevelDatasets(level);
    if (const Ptr<Db::Dataset> levels = CategoryManagerLevelRows(level); levels.IsValid()) {
        // The level's own row joins the list, so the loop below treats it like the instance
        // tables.
        datasets.Append(levels);
    }
    for (const Ptr<Db::Dataset>& dataset : datasets) {
        dataset->GetValueTable()->DeleteAllRows();
        dataset->CommitChanges(true);
    }
}

// Instance rows are changed in place and keep their identity, while the level's own row is
// replaced by a renamed copy.
void CategoryManager::RenameLevel(const Util::String& fromLevel, const Util::String& toLevel) {
    for (const Ptr<Db::Dataset>& dataset : LoadLevelDatasets(fromLevel)) {
        const Ptr<Db::ValueTable>& values = dataset->GetValueTable();
        for (int row = 0; row < values->GetNumRows(); row++) {
            values->SetString(Attr::Level, row, toLevel);
        }
        dataset->CommitChanges(true);
    }
    // "Id" may be the key of the levels table, which an update cannot change.
    if (const Ptr<Db::Dataset> levels = CategoryManagerLevelRows(fromLevel); levels.IsValid()) {
        CategoryManagerCopyRows(*levels->GetValueTable(), Attr::Id, toLevel, true);
        levels->CommitChanges(true);
    }
}

// Goes by the levels table alone: a level that has instance rows but no row there does not exist
// for this test, and without the table no level does.
bool CategoryManager::LevelExists(const Util::String& level) const {
    const Ptr<Db::Dataset> levels = CategoryManagerLevelRows(level);
    return levels.IsValid() && levels->GetValueTable()->GetNumRows() > 0;
}
