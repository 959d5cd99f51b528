/*
 * Keeps global values in one attribute container and mirrors them in a database table with a
 * single row, where each global is a column. Activation loads that row into memory and
 * deactivation writes it back; in between, the setters change memory only. On load the column's
 * type picks the getter, on save the type held by the value picks the setter. Without a valid game
 * database no table is touched.
 */
#include "game/GlobalAttrsManager.h"

#include "db/Column.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(GlobalAttrsManager, "MGAT", Game::Manager);

namespace {

constexpr const char* kGlobalAttrsTable = "_Globals";

} // namespace

GlobalAttrsManager::GlobalAttrsManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

GlobalAttrsManager::~GlobalAttrsManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void GlobalAttrsManager::OnActivate() {
    Game::Manager::OnActivate();
    attributes.Clear();
    if (GetGameDatabase().IsValid()) {
        LoadAttributes();
    }
}

void GlobalAttrsManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
    // The save has to come before the clear: SaveAttributes reads the container, and an empty one
    // makes it delete the stored table.
    if (GetGameDatabase().IsValid()) {
        SaveAttributes();
    }
    attributes.Clear();
}

void GlobalAttrsManager::OnReset() {
    Game::Manager::OnReset();
    // Only memory is emptied; the stored table stays until the next save, which deletes it if no
    // global has been set by then.
    attributes.Clear();
}

void GlobalAttrsManager::SetString(const Attr::AttrId& attrId, const Util::String& value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::SetInt(const Attr::AttrId& attrId, int32_t value) {
    attributes.SetAttr(Attr::Attribute(attrId, static_cast<int>(value)));
}

void GlobalAttrsManager::SetFloat(const Attr::AttrId& attrId, float value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::SetFloat4(const Attr::AttrId& attrId, const Math::float4& value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::SetMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::SetGuid(const Attr::AttrId& attrId, const Util::Guid& value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::SetBlob(const Attr::AttrId& attrId, const Util::Blob& value) {
    attributes.SetAttr(Attr::Attribute(attrId, value));
}

void GlobalAttrsManager::LoadAttributes() {
    attributes.Clear();
    const Ptr<Db::Database> database = GetGameDatabase();
    // On a database without the table the container simply stays empty, as it was cleared above.
    if (!database.IsValid() || !database->HasTable(kGlobalAttrsTable)) {
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kGlobalAttrsTable);
    if (!reader->Open()) {
        return;
    }
    const Ptr<Db::ValueTable>& values = reader->GetValueTable();
    // The loop below reads row 0 of each column, so a table without rows has to leave here.
    if (values->GetNumRows() == 0) {
        reader->Close();
        return;
    }
    for (int c = 0; c < values->GetNumColumns(); c++) {
        const Attr::AttrId& attrId = values->GetColumnAttrId(c);
        using Type = Attr::ValueType;
        switch (values->GetColumnValueType(c)) {
        case Type::Int: attributes.SetAttr(Attr::Attribute(attrId, values->GetInt(c, 0))); break;
        case Type::Float: attributes.SetAttr(Attr::Attribute(attrId, values->GetFloat(c, 0))); break;
        case Type::Bool: attributes.SetAttr(Attr::Attribute(attrId, values->GetBool(c, 0))); break;
        case Type::Float4: attributes.SetAttr(Attr::Attribute(attrId, values->GetFloat4(c, 0))); break;
        case Type::String: attributes.SetAttr(Attr::Attribute(attrId, values->GetString(c, 0))); break;
        case Type::Matrix44: attributes.SetAttr(Attr::Attribute(attrId, values->GetMatrix44(c, 0))); break;
        case Type::Guid: SetGuid(attrId, values->GetGuid(c, 0)); break;
        case Type::Blob: SetBlob(attrId, values->GetBlob(c, 0)); break;
        default: Core::Error("GlobalAttrsManager::LoadAttributes() void type!");
        }
    }
    reader->Close();
}

// Returns indices into the attribute dictionary: first the globals that already have a stored
// column, in stored order, then the rest by name. With A, B, C at indices 0, 1, 2 and stored
// columns B, X, A, the first loop gives 1, 0 and skips X, which is no longer held; C follows, so
// the result is 1, 0, 2.
Util::Array<int> GlobalAttrsManager::ColumnOrder(Db::Database& database) const {
    const Util::Dictionary<Attr::AttrId, Attr::Attribute>& all = attributes.GetAttributes();
    Util::Array<int> order;
    if (database.HasTable(kGlobalAttrsTable)) {
        const Ptr<Db::Table> stored = database.GetTableByName(kGlobalAttrsTable);
        for (int c = 0; c < stored->GetNumColumns(); c++) {
            const int i = all.FindIndex(stored->GetColumn(c).attrId);
            if (i >= 0) {
                order.Append(i);
            }
        }
    }
    Util::Array<int> others;
    for (int i = 0; i < all.Size(); i++) {
        if (order.FindIndex(i) < 0) {
            others.Append(i);
        }
    }
    // Sorting by name makes the place of new columns independent of the dictionary's own order.
    std::sort(others.begin(), others.end(),
              [&all](int a, int b) { return all.KeyAtIndex(a).GetName() < all.KeyAtIndex(b).GetName(); });
    for (const int i : others) {
        order.Append(i);
    }
    return order;
}

void GlobalAttrsManager::SaveAttributes() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    const Util::Dictionary<Attr::AttrId, Attr::Attribute>& all = attributes.GetAttributes();
    // With nothing to store the table is removed, so that the next load does not bring back old
    // globals.
    if (all.IsEmpty()) {
        if (database->HasTable(kGlobalAttrsTable)) {
            database->DeleteTable(kGlobalAttrsTable);
        }
        return;
    }
    // The writer drops and refills the table in one transaction: a kill in
    // between must not lose every global of the save.
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kGlobalAttrsTable);
    writer->SetReplaceTable(true);
    // Worked out before the writer opens, while the stored table still shows its previous columns.
    // The indices stay valid for both loops below because nothing changes the container in
    // between.
    const Util::Array<int> order = ColumnOrder(*database);
    for (const int i : order) {
        writer->AddColumn(Db::Column(all.KeyAtIndex(i), Db::Column::Default));
    }
    writer->Open();
    writer->BeginRow();
    const Ptr<Db::ValueTable>& values = writer->GetValueTable();
    const int row = writer->GetCurrentRow();
    for (const int i : order) {
        const Attr::Attribute& attr = all.ValueAtIndex(i);
        const Util::Variant& value = attr.GetValue();
        using Type = Attr::ValueType;
        // The column was declared from the attribute id, but the switch below goes by the type the
        // value holds, so the two have to agree. Void is let through here because the switch
        // reports it in its default case.
        if (value.GetType() != Type::Void && value.GetType() != attr.GetAttrId().GetValueType()) {
            Core::Error("GlobalAttrsManager::SaveAttributes(): global '%s' holds a value of another type!",
                        attr.GetAttrId().GetName().AsCharPtr());
        }
        switch (value.GetType()) {
        case Type::Int: values->SetInt(attr.GetAttrId(), row, value.GetInt()); break;
        case Type::Float: values->SetFloat(attr.GetAttrId(), row, value.GetFloat()); break;
        case Type::Bool: values->SetBool(attr.GetAttrId(), row, value.GetBool()); break;
        case Type::Float4: values->SetFloat4(attr.GetAttrId(), row, value.GetFloat4()); break;
        case Type::String: values->SetString(attr.GetAttrId(), row, value.GetString()); break;
        case Type::Matrix44: values->SetMatrix44(attr.GetAttrId(), row, value.GetMatrix44()); break;
        case Type::Guid: values->SetGuid(attr.GetAttrId(), row, value.GetGuid()); break;
        case Type::Blob: values->SetBlob(attr.GetAttrId(), row, value.GetBlob()); break;
        default: Core::Error("GlobalAttrsManager::SaveAttributes() void type!");
        }
    }
    writer->EndRow();
    writer->Close();
}
