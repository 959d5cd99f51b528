#pragma once

#include "attr/AttrId.h"
#include "attr/Attribute.h"
#include "db/ValueTable.h"
#include "foundation/core/RefCounted.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/CategoryManager.h"
#include "game/Property.h"

#include <cstdint>

namespace Game {

// A game object of the world: no behaviour of its own (that comes from its
// properties) and no data of its own (that lives in one row of its category's
// instance value table). Messages sent to its dispatcher reach the properties
// that accept them; the entity manager drives, per frame callback, only the
// properties that registered for it. Main thread only.
class Entity : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Game::Entity);

public:
    enum CallbackType {
        BeginFrame = 0,
        MoveBefore,
        MoveAfter,
        Render,
        RenderDebug,
        LoseActivity,
        GainActivity,
        NumCallbackTypes
    };

    Entity();

    // Set by the factory manager before activation. Table and row go together:
    // a null table with row -1 is an entity without row.
    void SetCategory(const Util::String& category) { _category = category; }
    const Util::String& GetCategory() const { return _category; }
    void SetValueTable(const Ptr<Db::ValueTable>& valueTable) { _valueTable = valueTable; }
    const Ptr<Db::ValueTable>& GetValueTable() const { return _valueTable; }
    void SetRow(int32_t row) { _row = row; }
    int32_t GetRow() const { return _row; }
    CategoryManager::Entry GetEntry() const { return CategoryManager::Entry(_category, _valueTable, _row); }

    // A property attached after activation takes no part in it.
    void AttachProperty(const Ptr<Property>& property);
    // The property must be attached (fatal otherwise).
    void RemoveProperty(const Ptr<Property>& property);
    const Util::Array<Ptr<Property>>& GetProperties() const { return _properties; }
    // The first property whose class is the class or registered below it; null when none.
    Ptr<Property> FindProperty(const Core::Rtti& rtti) const;

    void OnActivate();
    // Leaves the entity without properties and row; it is not activated again.
    void OnDeactivate();
    // These reach the properties only while the entity is active.
    void OnLoad();
    void OnStart();
    void OnSave();

    // Each calls its callback on exactly the properties registered for it.
    void OnBeginFrame() { RunCallback<&Property::OnBeginFrame>(BeginFrame); }
    void OnMoveBefore() { RunCallback<&Property::OnMoveBefore>(MoveBefore); }
    void OnMoveAfter() { RunCallback<&Property::OnMoveAfter>(MoveAfter); }
    void OnRender() { RunCallback<&Property::OnRender>(Render); }
    void OnRenderDebug() { RunCallback<&Property::OnRenderDebug>(RenderDebug); }
    void OnLoseActivity() { RunCallback<&Property::OnLoseActivity>(LoseActivity); }
    void OnGainActivity() { RunCallback<&Property::OnGainActivity>(GainActivity); }

    // Called by properties from SetupCallbacks; a second registration for the
    // same type changes nothing. The answer means nothing.
    bool RegisterPropertyCallback(const Ptr<Property>& property, CallbackType type);
    const Util::Array<Ptr<Property>>& GetCallbackProperties(CallbackType type) const { return _callbacks[type]; }

    const Ptr<Messaging::Dispatcher>& GetDispatcher() const { return _dispatcher; }

    // Process-wide, from 1 up; never reused.
    uint32_t GetUniqueId() const { return _uniqueId; }
    bool IsActive() const { return _isActive; }
    bool IsActivating() const { return _isActivating; }
    bool IsDeactivating() const { return _isDeactivating; }

    // The cells of the entity's row. An attribute the row has no column for
    // (or an entity without row) is fatal: test HasAttr where it may be missing.
    bool HasAttr(const Attr::AttrId& attrId) const {
        return _valueTable.IsValid() && _valueTable->HasColumn(attrId);
    }
    int GetInt(const Attr::AttrId& attrId) const {
        return _valueTable->GetInt(ColumnOf(attrId, "GetInt"), _row);
    }
    void SetInt(const Attr::AttrId& attrId, int value) {
        _valueTable->SetInt(ColumnOf(attrId, "SetInt"), _row, value);
    }
    float GetFloat(const Attr::AttrId& attrId) const {
        return _valueTable->GetFloat(ColumnOf(attrId, "GetFloat"), _row);
    }
    void SetFloat(const Attr::AttrId& attrId, float value) {
        _valueTable->SetFloat(ColumnOf(attrId, "SetFloat"), _row, value);
    }
    bool GetBool(const Attr::AttrId& attrId) const {
        return _valueTable->GetBool(ColumnOf(attrId, "GetBool"), _row);
    }
    void SetBool(const Attr::AttrId& attrId, bool value) {
        _valueTable->SetBool(ColumnOf(attrId, "SetBool"), _row, value);
    }
    Math::float4 GetFloat4(const Attr::AttrId& attrId) const {
        return _valueTable->GetFloat4(ColumnOf(attrId, "GetFloat4"), _row);
    }
    void SetFloat4(const Attr::AttrId& attrId, const Math::float4& value) {
        _valueTable->SetFloat4(ColumnOf(attrId, "SetFloat4"), _row, value);
    }
    const Util::String& GetString(const Attr::AttrId& attrId) const {
        return _valueTable->GetString(ColumnOf(attrId, "GetString"), _row);
    }
    void SetString(const Attr::AttrId& attrId, const Util::String& value) {
        _valueTable->SetString(ColumnOf(attrId, "SetString"), _row, value);
    }
    Math::matrix44 GetMatrix44(const Attr::AttrId& attrId) const {
        return _valueTable->GetMatrix44(ColumnOf(attrId, "GetMatrix44"), _row);
    }
    void SetMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) {
        _valueTable->SetMatrix44(ColumnOf(attrId, "SetMatrix44"), _row, value);
    }
    const Util::Guid& GetGuid(const Attr::AttrId& attrId) const {
        return _valueTable->GetGuid(ColumnOf(attrId, "GetGuid"), _row);
    }
    void SetGuid(const Attr::AttrId& attrId, const Util::Guid& value) {
        _valueTable->SetGuid(ColumnOf(attrId, "SetGuid"), _row, value);
    }
    const Util::Blob& GetBlob(const Attr::AttrId& attrId) const {
        return _valueTable->GetBlob(ColumnOf(attrId, "GetBlob"), _row);
    }
    void SetBlob(const Attr::AttrId& attrId, const Util::Blob& value) {
        _valueTable->SetBlob(ColumnOf(attrId, "SetBlob"), _row, value);
    }
    void SetVariant(const Attr::AttrId& attrId, const Util::Variant& value) {
        _valueTable->SetVariant(ColumnOf(attrId, "SetVariant"), _row, value);
    }
    // For a property that touches the same cells of many entities every
    // frame: the attribute's column in the entity's table, -1 when there is
    // none. A table's columns never move, so the index stays good while the
    // entity keeps its table; a column added later needs a new look-up.
    int FindColumn(const Attr::AttrId& attrId) const {
        return _valueTable.IsValid() ? _valueTable->FindColumnIndex(attrId) : -1;
    }
    // The cells by such an index; fatal where the accessors by attribute are.
    int GetIntAt(int colIndex) const { return _valueTable->GetInt(CheckedColumn(colIndex, "GetInt"), _row); }
    void SetIntAt(int colIndex, int value) { _valueTable->SetInt(CheckedColumn(colIndex, "SetInt"), _row, value); }
    Math::matrix44 GetMatrix44At(int colIndex) const {
        return _valueTable->GetMatrix44(CheckedColumn(colIndex, "GetMatrix44"), _row);
    }
    void SetMatrix44At(int colIndex, const Math::matrix44& value) {
        _valueTable->SetMatrix44(CheckedColumn(colIndex, "SetMatrix44"), _row, value);
    }
    // By the attribute's value type, int to guid; any other type is fatal.
    Attr::Attribute GetAttr(const Attr::AttrId& attrId) const;
    void SetAttr(const Attr::Attribute& attr);

    // Each declares the attribute for the entity's category when the entity's
    // table has no column for it: every loaded row of the category gains the
    // column with the attribute's default. The value type is the attribute's own.
    void AddInt(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddFloat(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddBool(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddFloat4(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddString(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddMatrix44(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddGuid(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }
    void AddBlob(const Attr::AttrId& attrId) { AddAttrWhenMissing(attrId); }

protected:
    ~Entity() override;

private:
    template <void (Property::*CALLBACK)()>
    void RunCallback(CallbackType type) {
        const Util::Array<Ptr<Property>>& list = _callbacks[type];
        const int count = list.Size();
        for (int i = 0; i < count; i++) {
            (list[i].Get()->*CALLBACK)();
        }
    }
    void AddAttrWhenMissing(const Attr::AttrId& attrId);
    // The row's column of the attribute; fatal when there is none. Inline:
    // per-frame steps read and write a few cells of many entities.
    int ColumnOf(const Attr::AttrId& attrId, const char* caller) const {
        const int colIndex = _valueTable.IsValid() ? _valueTable->FindColumnIndex(attrId) : -1;
        if (colIndex < 0 || _row < 0 || _row >= _valueTable->GetNumRows()) [[unlikely]] {
            NoAttribute(attrId, caller);
        }
        return colIndex;
    }
    int CheckedColumn(int colIndex, const char* caller) const {
        if (colIndex < 0 || !_valueTable.IsValid() || colIndex >= _valueTable->GetNumColumns() || _row < 0 ||
            _row >= _valueTable->GetNumRows()) [[unlikely]] {
            NoColumn(colIndex, caller);
        }
        return colIndex;
    }
    [[noreturn]] void NoAttribute(const Attr::AttrId& attrId, const char* caller) const;
    [[noreturn]] void NoColumn(int colIndex, const char* caller) const;

    Util::String _category;
    Ptr<Messaging::Dispatcher> _dispatcher;
    Ptr<Db::ValueTable> _valueTable;
    int32_t _row = -1;
    Util::Array<Ptr<Property>> _properties;
    Util::Array<Ptr<Property>> _callbacks[NumCallbackTypes];
    uint32_t _uniqueId = 0;
    bool _isActive = false;
    bool _isActivating = false;
    bool _isDeactivating = false;
};

} // namespace Game

CORVANE_REGISTER_CLASS(Game::Entity);
