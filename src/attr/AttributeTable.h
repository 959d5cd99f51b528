#pragma once

#include "attr/AttrId.h"
#include "attr/Attribute.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Attr {

// The in-memory table of typed values: one column per attribute id, rows of a
// fixed pitch in one block, and change tracking of new columns and of new,
// deleted and modified rows, so that the database layer writes back exactly
// what changed. Database results, rows to be written and every category's
// instances live in these tables.
//
// Cells lie back to back in column order: int, float and bool take 4 bytes,
// float4 16, matrix44 64, and strings, blobs and guids are pointers to objects
// the cell owns. Offsets are only 4-byte aligned, so every cell is read and
// written with memcpy. Columns are only appended and rows never removed
// (deleting marks a row), so offsets and row indices stay valid.
//
// An object cell stays null until a value is set into it and reads meanwhile
// as the column's default, through one copy of the default the table keeps
// per column: a query that leaves most cells at their defaults then allocates
// nothing for them. The cell objects are carved from blocks the table owns,
// since they are only ever freed all at once (Clear and the destructor).
//
// Every getter and setter exists by column index and by attribute id (whose
// column must exist); row indices must be below GetNumRows. The table does
// not check either: callers ask HasColumn or the row count first.
// Main thread only; no lock.
class AttributeTable : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Attr::AttributeTable);

public:
    AttributeTable();
    // The table owns raw storage and cell objects: a copy would free them twice.
    AttributeTable(const AttributeTable&) = delete;
    AttributeTable& operator=(const AttributeTable&) = delete;

    // Bytes of a cell of the type; Void or a non-attribute type is fatal.
    static int GetValueTypeSize(ValueType valueType);

    // Columns. Adding an id that already has a column is not detected.
    void AddColumn(const AttrId& attrId, bool trackAsNew);
    // Between these, added columns are laid out and filled with their
    // defaults once, at the end. EndAddColumns returns the number of columns.
    void BeginAddColumns();
    int EndAddColumns();
    bool HasColumn(const AttrId& attrId) const { return FindColumn(attrId) >= 0; }
    // The column's index, or -1 when the table has none: one look-up where
    // HasColumn and GetColumnIndex would take two.
    int FindColumnIndex(const AttrId& attrId) const { return FindColumn(attrId); }
    int GetColumnIndex(const AttrId& attrId) const {
        const int colIndex = FindColumn(attrId);
        // The map asserts that the column exists.
        return colIndex >= 0 ? colIndex : _columnIndexMap[attrId];
    }
    int GetNumColumns() const { return _columns.Size(); }
    const AttrId& GetColumnAttrId(int colIndex) const { return _columns[colIndex].attrId; }
    const Util::String& GetColumnName(int colIndex) const { return _columns[colIndex].attrId.GetName(); }
    ValueType GetColumnValueType(int colIndex) const { return _columns[colIndex].valueType; }

    // Rows. A new row holds the columns' defaults.
    int AddRow();
    // A row a query reads from storage, with the columns' defaults until its
    // cells are read in: no change is recorded for it, so a commit writes it
    // back only once something sets its cells afterwards.
    int AddStoredRow();
    // Marks the row deleted (only while tracking) and clears its user data; the
    // row keeps its cells and its index.
    void DeleteRow(int rowIndex);
    void DeleteAllRows();
    int GetNumRows() const { return _numRows; }
    // Rows the storage holds before it grows, and bytes per row: for
    // diagnostics and tests of the layout.
    int GetRowCapacity() const { return _allocRows; }
    int GetRowPitch() const { return _rowPitch; }
    // A row's first byte; a laid-out column's cells lie GetColumnOffset bytes
    // into each row. For loaders that write many int, float and bool cells of
    // a new row with memcpy: AddRow has marked that row modified already, as
    // the setters would (the table has such a column); a row from
    // AddStoredRow stays unmarked.
    unsigned char* GetRowCells(int rowIndex) {
        return _valueBuffer + static_cast<size_t>(rowIndex) * static_cast<size_t>(_rowPitch);
    }
    int GetColumnOffset(int colIndex) const { return _columns[colIndex].offset; }
    bool IsRowDeleted(int rowIndex) const { return _deletedRowFlags[rowIndex] != 0; }
    // A plain pointer the table stores and never interprets; null for a new row.
    void SetRowUserData(int rowIndex, void* userData) { _rowUserData[rowIndex] = userData; }
    void* GetRowUserData(int rowIndex) const { return _rowUserData[rowIndex]; }
    // Frees every row; the columns stay.
    void Clear();

    // Cells. Int, float and bool setters mark the row modified always; the
    // others only while tracking. Marking sets the row's modified flag and the
    // table's modified and rows-modified flags.
    int GetInt(int colIndex, int rowIndex) const { return ReadCell<int32_t>(colIndex, rowIndex); }
    int GetInt(const AttrId& attrId, int rowIndex) const { return GetInt(GetColumnIndex(attrId), rowIndex); }
    void SetInt(int colIndex, int rowIndex, int value) {
        WriteCell(colIndex, rowIndex, static_cast<int32_t>(value));
        MarkRowModified(rowIndex);
    }
    void SetInt(const AttrId& attrId, int rowIndex, int value) { SetInt(GetColumnIndex(attrId), rowIndex, value); }

    float GetFloat(int colIndex, int rowIndex) const { return ReadCell<float>(colIndex, rowIndex); }
    float GetFloat(const AttrId& attrId, int rowIndex) const { return GetFloat(GetColumnIndex(attrId), rowIndex); }
    void SetFloat(int colIndex, int rowIndex, float value) {
        WriteCell(colIndex, rowIndex, value);
        MarkRowModified(rowIndex);
    }
    void SetFloat(const AttrId& attrId, int rowIndex, float value) {
        SetFloat(GetColumnIndex(attrId), rowIndex, value);
    }

    bool GetBool(int colIndex, int rowIndex) const { return ReadCell<int32_t>(colIndex, rowIndex) != 0; }
    bool GetBool(const AttrId& attrId, int rowIndex) const { return GetBool(GetColumnIndex(attrId), rowIndex); }
    void SetBool(int colIndex, int rowIndex, bool value) {
        WriteCell(colIndex, rowIndex, static_cast<int32_t>(value ? 1 : 0));
        MarkRowModified(rowIndex);
    }
    void SetBool(const AttrId& attrId, int rowIndex, bool value) { SetBool(GetColumnIndex(attrId), rowIndex, value); }

    Math::float4 GetFloat4(int colIndex, int rowIndex) const { return ReadCell<Math::float4>(colIndex, rowIndex); }
    Math::float4 GetFloat4(const AttrId& attrId, int rowIndex) const {
        return GetFloat4(GetColumnIndex(attrId), rowIndex);
    }
    void SetFloat4(int colIndex, int rowIndex, const Math::float4& value) {
        WriteCell(colIndex, rowIndex, value);
        MarkRowModifiedIfTracking(rowIndex);
    }
    void SetFloat4(const AttrId& attrId, int rowIndex, const Math::float4& value) {
        SetFloat4(GetColumnIndex(attrId), rowIndex, value);
    }

    Math::matrix44 GetMatrix44(int colIndex, int rowIndex) const {
        return ReadCell<Math::matrix44>(colIndex, rowIndex);
    }
    Math::matrix44 GetMatrix44(const AttrId& attrId, int rowIndex) const {
        return GetMatrix44(GetColumnIndex(attrId), rowIndex);
    }
    void SetMatrix44(int colIndex, int rowIndex, const Math::matrix44& value) {
        WriteCell(colIndex, rowIndex, value);
        MarkRowModifiedIfTracking(rowIndex);
    }
    void SetMatrix44(const AttrId& attrId, int rowIndex, const Math::matrix44& value) {
        SetMatrix44(GetColumnIndex(attrId), rowIndex, value);
    }

    // The string, guid and blob getters return the cell's own object, or the
    // column's default while the cell has none; either lives as long as the table.
    const Util::String& GetString(int colIndex, int rowIndex) const {
        return ReadObject<Util::String>(colIndex, rowIndex);
    }
    const Util::String& GetString(const AttrId& attrId, int rowIndex) const {
        return GetString(GetColumnIndex(attrId), rowIndex);
    }
    void SetString(int colIndex, int rowIndex, const Util::String& value) {
        WriteString(colIndex, rowIndex, value);
        MarkRowModifiedIfTracking(rowIndex);
    }
    void SetString(const AttrId& attrId, int rowIndex, const Util::String& value) {
        SetString(GetColumnIndex(attrId), rowIndex, value);
    }
    // As SetString with the characters of a range (no terminating zero needed),
    // for readers whose text is not in a Util::String already.
    void SetStringRange(int colIndex, int rowIndex, const char* text, int length) {
        WriteStringRange(colIndex, rowIndex, text, length);
        MarkRowModifiedIfTracking(rowIndex);
    }

    const Util::Guid& GetGuid(int colIndex, int rowIndex) const { return ReadObject<Util::Guid>(colIndex, rowIndex); }
    const Util::Guid& GetGuid(const AttrId& attrId, int rowIndex) const {
        return GetGuid(GetColumnIndex(attrId), rowIndex);
    }
    void SetGuid(int colIndex, int rowIndex, const Util::Guid& value) {
        WriteGuid(colIndex, rowIndex, value);
        MarkRowModifiedIfTracking(rowIndex);
    }
    void SetGuid(const AttrId& attrId, int rowIndex, const Util::Guid& value) {
        SetGuid(GetColumnIndex(attrId), rowIndex, value);
    }

    const Util::Blob& GetBlob(int colIndex, int rowIndex) const { return ReadObject<Util::Blob>(colIndex, rowIndex); }
    const Util::Blob& GetBlob(const AttrId& attrId, int rowIndex) const {
        return GetBlob(GetColumnIndex(attrId), rowIndex);
    }
    // Follows Util::Blob assignment: a blob without data leaves the cell unchanged.
    void SetBlob(int colIndex, int rowIndex, const Util::Blob& value) {
        WriteBlob(colIndex, rowIndex, value);
        MarkRowModifiedIfTracking(rowIndex);
    }
    void SetBlob(const AttrId& attrId, int rowIndex, const Util::Blob& value) {
        SetBlob(GetColumnIndex(attrId), rowIndex, value);
    }

    // The address of a cell; only 4-byte alignment is guaranteed. An object
    // cell always points to its object: one still at the default gets its own
    // copy of the default here, since whoever reads in place follows the pointer.
    void* GetValuePtr(int colIndex, int rowIndex) { return CellPtrWithObject(colIndex, rowIndex); }
    const void* GetValuePtr(int colIndex, int rowIndex) const { return CellPtrWithObject(colIndex, rowIndex); }

    // Writes the attribute into its column by the definition's type, with the
    // typed setter's marking. A void attribute is fatal.
    void SetAttr(const Attribute& attr, int rowIndex);
    // Writes the variant by its own type, which must be the column's, then
    // marks the row modified while tracking, whatever the type. A void variant
    // or a non-attribute type is fatal.
    void SetVariant(int colIndex, int rowIndex, const Util::Variant& value);
    void SetVariant(const AttrId& attrId, int rowIndex, const Util::Variant& value) {
        SetVariant(GetColumnIndex(attrId), rowIndex, value);
    }

    // Change tracking; on after construction.
    void SetTrackModifications(bool track) { _trackModifications = track; }
    bool GetTrackModifications() const { return _trackModifications; }
    // Anything (column, row, cell) changed since the last reset.
    bool IsModified() const { return _isModified; }
    // Some cell changed since the last reset.
    bool HasModifiedRows() const { return _rowsModified; }
    const Util::Array<int>& GetNewColumnIndices() const { return _newColumnIndices; }
    const Util::Array<int>& GetNewRowIndices() const { return _newRowIndices; }
    const Util::Array<int>& GetDeletedRowIndices() const { return _deletedRowIndices; }
    // Modified rows that are neither new nor deleted, ascending.
    Util::Array<int> GetModifiedRowIndices() const;
    // Forgets every change: the lists, all three row flags and both table flags.
    void ResetModifiedState();
    void ClearNewRows();
    // Empties the list only: the rows stay flagged deleted.
    void ClearDeletedRows() { _deletedRowIndices.Clear(); }

    // Rows whose cells equal the attributes' values, ascending, skipping rows
    // flagged deleted; with firstOnly at most one. Every attribute needs a
    // column. Matrix cells never match: matrices are not searchable.
    Util::Array<int> FindRowIndicesByAttr(const Attribute& attr, bool firstOnly) const;
    // All attributes must match; an empty list matches every row not deleted.
    Util::Array<int> FindRowIndicesByAttrs(const Util::Array<Attribute>& attrs, bool firstOnly) const;
    // The first matching row, or -1.
    int FindRowIndexByAttr(const Attribute& attr) const;
    int FindRowIndexByAttrs(const Util::Array<Attribute>& attrs) const;
    // Appends a copy of the row's cells (not its user data or deleted flag);
    // returns the new row.
    int CopyRow(int fromRowIndex);
    // Copies the other table's row into dstRowIndex (a new row when -1) by the
    // columns the two tables share; with createMissingColumns, the other's
    // columns this table lacks are added first, tracked as new. Inside an open
    // column batch the columns it writes are laid out at once. Returns the
    // destination row.
    int CopyExtRow(const AttributeTable& other, int otherRowIndex, bool createMissingColumns,
                   int dstRowIndex = -1);
    // The table as text through Core::Printf, deleted rows included.
    void Print() const;

protected:
    ~AttributeTable() override;

private:
    struct Column {
        AttrId attrId;
        ValueType valueType = ValueType::Void;
        int32_t offset = 0;
        // String, blob and guid columns: the table's copy of the default, which
        // a null cell reads as.
        void* defaultObject = nullptr;
    };
    struct ObjectBlock;

    // Every by-id access looks its column up, so the ids are also kept in an
    // open-addressed hash of the definitions' addresses: a few instructions
    // instead of a binary search. -1 when the table has no column for the id.
    int FindColumn(const AttrId& attrId) const {
        if (_columnSlots == nullptr || !attrId.IsValid()) {
            return -1;
        }
        for (uint32_t slot = HashColumnKey(attrId) & _columnSlotMask;; slot = (slot + 1) & _columnSlotMask) {
            const int32_t entry = _columnSlots[slot];
            if (entry == 0) {
                return -1;
            }
            if (_columns.begin()[entry - 1].attrId == attrId) {
                return entry - 1;
            }
        }
    }
    static uint32_t HashColumnKey(const AttrId& attrId) {
        const auto address = reinterpret_cast<uintptr_t>(&attrId.GetDefinition());
        return static_cast<uint32_t>((static_cast<uint64_t>(address >> 3) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    void AddColumnSlot(int colIndex);
    // A row of the columns' defaults, with no change recorded.
    int AppendDefaultRow();

    unsigned char* CellPtr(int colIndex, int rowIndex) const {
        return _valueBuffer + static_cast<size_t>(rowIndex) * static_cast<size_t>(_rowPitch) +
               _columns[colIndex].offset;
    }
    unsigned char* CellPtrWithObject(int colIndex, int rowIndex) const {
        if (_columns[colIndex].defaultObject == nullptr) {
            return CellPtr(colIndex, rowIndex);
        }
        return MaterializeObjectCell(colIndex, rowIndex);
    }
    unsigned char* MaterializeObjectCell(int colIndex, int rowIndex) const;
    template <typename T>
    T ReadCell(int colIndex, int rowIndex) const {
        T value;
        std::memcpy(static_cast<void*>(&value), CellPtr(colIndex, rowIndex), sizeof(T));
        return value;
    }
    template <typename T>
    const T& ReadObject(int colIndex, int rowIndex) const {
        const T* cell = ReadCell<T*>(colIndex, rowIndex);
        return cell ? *cell : *static_cast<const T*>(_columns[colIndex].defaultObject);
    }
    template <typename T>
    void WriteCell(int colIndex, int rowIndex, const T& value) {
        std::memcpy(CellPtr(colIndex, rowIndex), static_cast<const void*>(&value), sizeof(T));
    }
    void MarkRowModified(int rowIndex) {
        _modifiedRowFlags[rowIndex] = 1;
        _isModified = true;
        _rowsModified = true;
    }
    void MarkRowModifiedIfTracking(int rowIndex) {
        if (_trackModifications) {
            MarkRowModified(rowIndex);
        }
    }

    // The object cells: assign into the cell's object, or create it when the
    // cell is still empty. They do not mark the row.
    void WriteString(int colIndex, int rowIndex, const Util::String& value);
    void WriteStringRange(int colIndex, int rowIndex, const char* text, int length);
    void WriteGuid(int colIndex, int rowIndex, const Util::Guid& value);
    void WriteBlob(int colIndex, int rowIndex, const Util::Blob& value);
    void* AllocCellObject(size_t sizeBytes);
    void LayOutPendingColumns();
    void BuildDefaultRow();
    void Relayout(int newPitch, int newAllocRows);
    void WriteDefault(int colIndex, int rowIndex);
    void FreeRows();
    void DestroyCellObjects(const Util::Array<int>& owningColumns);
    bool CellMatches(int colIndex, ValueType valueType, int rowIndex, const Util::Variant& value) const;
    Util::String CellAsString(int colIndex, int rowIndex) const;

    Util::Array<Column> _columns;
    Util::Dictionary<AttrId, int> _columnIndexMap;
    // The hash of FindColumn: column index + 1 per slot, 0 for a free slot;
    // never more than half full.
    int32_t* _columnSlots = nullptr;
    uint32_t _columnSlotMask = 0;
    Util::Array<int> _newColumnIndices;
    Util::Array<int> _newRowIndices;
    Util::Array<int> _deletedRowIndices;
    Util::Array<void*> _rowUserData;
    int _rowPitch = 0;
    int _numRows = 0;
    int _allocRows = 0;
    unsigned char* _valueBuffer = nullptr;
    unsigned char* _modifiedRowFlags = nullptr;
    unsigned char* _deletedRowFlags = nullptr;
    unsigned char* _newRowFlags = nullptr;
    // One row of the laid-out columns' defaults, object cells null: a new
    // row is a copy of it.
    unsigned char* _defaultRow = nullptr;
    // Some laid-out column is an int, float or bool, whose default marks a
    // new row modified even with tracking off.
    bool _hasWordColumn = false;
    // The blocks the cell objects come from, newest first, and the free part
    // of the newest.
    ObjectBlock* _objectBlocks = nullptr;
    unsigned char* _objectCursor = nullptr;
    unsigned char* _objectEnd = nullptr;
    // Some string cell may own a heap buffer: one was assigned in place or
    // handed out for writing in place. Until then every string cell holds its
    // text locally or in the object block, and release skips visiting them.
    bool _stringsMayOwnHeap = false;
    bool _trackModifications = true;
    bool _isModified = false;
    bool _rowsModified = false;
    bool _inBeginAddColumns = false;
    // Columns whose offsets are set and whose cells hold values; the ones
    // behind them were added in an open batch and wait for EndAddColumns.
    int _numLaidOutColumns = 0;
};

} // namespace Attr

CORVANE_REGISTER_CLASS(Attr::AttributeTable);
