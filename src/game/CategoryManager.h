#pragma once

#include "attr/AttrId.h"
#include "attr/Attribute.h"
#include "db/Dataset.h"
#include "db/ValueTable.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

namespace Db {
class Database;
} // namespace Db

namespace Game {
class Entity;
} // namespace Game

// The categories of game objects. Each has a name (also the type of the
// blueprint that builds its entities), a template table of prototype rows in
// the static database and an instance table in the game database holding one
// row per placed object, tagged with its level in "_Level".
//
// On activation the manager reads "_Categories" and every template table
// whole; each level load builds, per category, a dataset of that level's
// instance rows. Rows are created, found, deleted and saved back through the
// operations below; an entity points at its row, and the row's user value
// points back at the entity.
//
// A category name that "_Categories" does not list, or a category without the
// dataset an operation needs, is a warning and gives the empty record or
// entry; nothing reads outside the tables. Table and column names come from
// the data and are always quoted by the database layer; values are bound.
// A thread-local singleton on the main thread.
class CategoryManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(CategoryManager);
    CORVANE_DECLARE_SINGLETON(CategoryManager);

public:
    // One category. Copies share the two datasets.
    class Category {
    public:
        Util::String name;
        bool isVirtual = false;
        bool isSpecial = false;
        // May be empty.
        Util::String templateTable;
        // May be empty.
        Util::String instanceTable;
        // All rows of the template table; null without one.
        Ptr<Db::Dataset> templateDataset;
        // The instance rows of the current level; null until a level is loaded.
        Ptr<Db::Dataset> instanceDataset;
    };

    // The handle of one instance (or template) row. Copies share the table.
    class Entry {
    public:
        // No row: an empty name, no table and row -1.
        Entry() = default;
        Entry(const Util::String& category, const Ptr<Db::ValueTable>& valueTable, int32_t row);

        bool IsValid() const { return valueTable.IsValid() && row >= 0 && row < valueTable->GetNumRows(); }

        Util::String category;
        Ptr<Db::ValueTable> valueTable;
        int32_t row = -1;
    };

    // SQLite refuses statements with more parameters than this; a database
    // search that would need more is skipped.
    static constexpr int kMaxQueryParameters = 32766;

    CategoryManager();

    // Reads the categories and their templates from the static database.
    void OnActivate() override;
    // Forgets the categories and both indexes; saves nothing.
    void OnDeactivate() override;

    void LoadCategories();
    void LoadTemplates();
    // Builds every category's instance dataset of the level, has the
    // blueprints declare their attributes and grows the attribute index.
    void LoadInstances(const Util::String& level);

    // The attribute declaration bracket: columns added between Begin and End
    // are laid out once, at End, filled with their defaults in every row.
    void BeginAddAttrs(const Util::String& category);
    void AddAttr(const Attr::AttrId& attrId);
    void EndAddAttrs();
    // One attribute declared for the named category in a bracket of its own,
    // or in the open bracket when it is that category's; an open bracket of
    // another category stays selected.
    void AddAttrToCategory(const Util::String& category, const Attr::AttrId& attrId);

    // The row's user value holds the entity without a reference; null clears it.
    void SetInstanceEntity(const Entry& entry, Game::Entity* entity);
    Game::Entity* GetInstanceEntity(const Entry& entry) const;

    // An unknown name is a warning and gives an empty record.
    const Category& GetCategory(const Util::String& name) const;
    bool HasCategory(const Util::String& name) const { return _categoryIndex.Contains(name); }
    int GetNumCategories() const { return _categories.Size(); }
    const Category& GetCategoryByIndex(int index) const { return _categories[index]; }
    // Null when the category has no template dataset.
    Ptr<Db::ValueTable> GetTemplateTable(const Util::String& category) const;
    Entry FindTemplate(const Util::String& category, const Util::String& templateId) const;
    // With an empty category name, searches the categories the attribute
    // index lists for the attribute.
    Entry FindTemplateByAttr(const Attr::Attribute& attr, const Util::String& category) const;

    // New rows, tracked as new; identity ("Guid") and level are the caller's.
    Entry CreateInstance(const Util::String& category, const Util::String& templateId);
    // The entry names the template category and points into the target's table.
    Entry CreateInstance(const Util::String& templateCategory, const Util::String& templateId,
                         const Util::String& targetCategory);
    Entry CreateInstanceFromAttrs(const Util::String& category, const Util::Array<Attr::Attribute>& attrs);
    Entry CreateInstanceFromInstance(const Entry& entry);
    Entry CopyInstanceToCategory(const Entry& entry, const Util::String& targetCategory, bool createMissingColumns);
    Entry CreateDummyInstance();

    // Rows of the current level whose cell equals the value; unless
    // loadedOnly, also rows of the game database not yet loaded (any level),
    // which are appended to the level's table and stay there until the next
    // level load. Rows marked deleted are never found.
    Util::Array<Entry> FindInstancesByAttr(const Attr::Attribute& attr, bool loadedOnly, bool firstMatchOnly);
    Util::Array<Entry> FindInstancesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool loadedOnly,
                                            bool firstMatchOnly);

    // Marks the row deleted (once) and records the entry (every time).
    void DeleteInstance(const Entry& entry);
    // Commits the deleted rows, then every instance dataset's changes.
    void SaveInstances();
    // Rows of all instance tables, rows marked deleted included.
    int GetNumInstances() const;
    const Util::Array<Entry>& GetDeletedInstances() const { return _deletedInstances; }

    // Per category with an instance table name, a new dataset of the level.
    Util::Array<Ptr<Db::Dataset>> LoadLevelDatasets(const Util::String& level) const;
    void CopyLevel(const Util::String& fromLevel, const Util::String& toLevel);
    void DeleteLevel(const Util::String& level);
    void RenameLevel(const Util::String& fromLevel, const Util::String& toLevel);
    bool LevelExists(const Util::String& level) const;

    // The positions of the categories whose instance data has the attribute;
    // null when the index has no entry for it.
    const Util::Array<int>* GetAttrCategories(const Attr::AttrId& attrId) const;

protected:
    ~CategoryManager() override;

private:
    // -1 with a warning naming the caller when the name is unknown.
    int FindCategory(const Util::String& name, const char* caller) const;
    // The category's instance value table, or null with a warning.
    Ptr<Db::ValueTable> InstanceTableOf(int categoryIndex, const char* caller) const;
    bool HasInstanceTable(const Category& category) const;
    void IndexAttr(const Attr::AttrId& attrId, int categoryIndex);
    void IndexTableColumns(int categoryIndex);
    Entry CreateFromTemplate(int templateCategory, const Util::String& templateId, int targetCategory,
                             const Util::String& entryCategory);
    // The rows of the categories' instance tables that match every attribute,
    // searched in the given order.
    Util::Array<Entry> FindInstances(const Util::Array<int>& categories, const Util::Array<Attr::Attribute>& attrs,
                                     bool loadedOnly, bool firstMatchOnly);
    // Appends the database rows that match every attribute and are not among
    // the loaded rows; true when firstMatchOnly ends the search.
    bool AppendDatabaseRows(int categoryIndex, const Util::Array<Attr::Attribute>& attrs,
                            const Util::Array<int>& loadedRows, bool firstMatchOnly, Util::Array<Entry>& entries);
    Ptr<Db::Dataset> MakeLevelDataset(const Ptr<Db::Database>& database, const Util::String& tableName,
                                      const Util::String& level) const;

    Util::Array<Category> _categories;
    Util::Dictionary<Util::String, int> _categoryIndex;
    Util::Dictionary<Attr::AttrId, Util::Array<int>> _attrCategories;
    Ptr<Db::ValueTable> _dummyValueTable;
    bool _addingAttrs = false;
    int _currentCategory = -1;
    Util::Array<Entry> _deletedInstances;
};

CORVANE_REGISTER_CLASS(CategoryManager);
