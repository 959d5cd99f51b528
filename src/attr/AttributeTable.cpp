#include "attr/AttributeTable.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

namespace Attr {

CORVANE_IMPLEMENT_CLASS(Attr::AttributeTable, "ATTT", Core::RefCounted);

namespace {

constexpr int kListCapacity = 128;
constexpr int kFirstAllocRows = 10;

bool HoldsObject(ValueType valueType) {
    return valueType == ValueType::String || valueType == ValueType::Blob || valueType == ValueType::Guid;
}

// A variant may go into a cell of another type only when both are 4-byte
// in-place values; anything else would write past the cell or store a value
// where a pointer is expected.
bool FitsCell(ValueType variantType, ValueType columnType) {
    auto isWord = [](ValueType t) { return t == ValueType::Int || t == ValueType::Float || t == ValueType::Bool; };
    return variantType == columnType || (isWord(variantType) && isWord(columnType));
}

unsigned char* AllocZeroed(size_t sizeBytes) {
    auto* block = static_cast<unsigned char*>(Memory::Alloc(Memory::DefaultHeap, sizeBytes));
    std::memset(block, 0, sizeBytes);
    return block;
}

// A flag block of newRows bytes holding the first keepRows bytes of the old one.
unsigned char* RegrowFlags(unsigned char* old, int keepRows, int newRows) {
    unsigned char* block = AllocZeroed(static_cast<size_t>(newRows));
    if (old) {
        std::memcpy(block, old, static_cast<size_t>(keepRows));
        Memory::Free(Memory::DefaultHeap, old);
    }
    return block;
}

} // namespace

AttributeTable::AttributeTable()
    : _columns(kListCapacity, kListCapacity),
      _newColumnIndices(kListCapacity, kListCapacity),
      _newRowIndices(kListCapacity, kListCapacity),
      _deletedRowIndices(kListCapacity, kListCapacity),
      _rowUserData(kListCapacity, kListCapacity) {}

AttributeTable::~AttributeTable() {
    FreeRows();
}

int AttributeTable::GetValueTypeSize(ValueType valueType) {
    switch (valueType) {
    case ValueType::Int:
    case ValueType::Float:
    case ValueType::Bool: return 4;
    case ValueType::Float4: return static_cast<int>(sizeof(Math::float4));
    case ValueType::Matrix44: return static_cast<int>(sizeof(Math::matrix44));
    case ValueType::String:
    case ValueType::Blob:
    case ValueType::Guid: return static_cast<int>(sizeof(void*));
    default: Core::Error("GetValueTypeSize(): invalid type!\n");
    }
}

// Columns -------------------------------------------------------------------

void AttributeTable::AddColumn(const AttrId& attrId, bool trackAsNew) {
    Column column;
    column.attrId = attrId;
    column.valueType = attrId.GetValueType();
    _columns.Append(column);
    const int colIndex = _columns.Size() - 1;
    if (_trackModifications) {
        if (trackAsNew) {
            _newColumnIndices.Append(colIndex);
        }
        _isModified = true;
    }
    _columnIndexMap.Add(attrId, colIndex);
    if (!_inBeginAddColumns) {
        LayOutPendingColumns();
    }
}

void AttributeTable::BeginAddColumns() {
    _inBeginAddColumns = true;
}

int AttributeTable::EndAddColumns() {
    _inBeginAddColumns = false;
    if (_numLaidOutColumns < _columns.Size()) {
        LayOutPendingColumns();
    }
    return _columns.Size();
}

void AttributeTable::LayOutPendingColumns() {
    const int firstPending = _numLaidOutColumns;
    // The old columns keep their offsets: the new ones go behind them.
    int offset = firstPending > 0
                     ? _columns[firstPending - 1].offset + GetValueTypeSize(_columns[firstPending - 1].valueType)
                     : 0;
    for (int col = firstPending; col < _columns.Size(); col++) {
        _columns[col].offset = offset;
        offset += GetValueTypeSize(_columns[col].valueType);
    }
    const int newPitch = (offset + 3) & ~3;
    if (_numRows == 0) {
        _rowPitch = newPitch;
    } else {
        Relayout(newPitch, _numRows);
    }
    _numLaidOutColumns = _columns.Size();
    // Every row gets the defaults, deleted ones included.
    for (int col = firstPending; col < _columns.Size(); col++) {
        for (int row = 0; row < _numRows; row++) {
            WriteDefault(col, row);
        }
    }
}

// Rows ----------------------------------------------------------------------

void AttributeTable::Relayout(int newPitch, int newAllocRows) {
    const size_t newBytes = static_cast<size_t>(newPitch) * static_cast<size_t>(newAllocRows);
    unsigned char* block = AllocZeroed(newBytes);
    if (_valueBuffer) {
        if (newPitch == _rowPitch) {
            std::memcpy(block, _valueBuffer, static_cast<size_t>(_rowPitch) * static_cast<size_t>(_numRows));
        } else {
            // Each old row to the start of its new row: old cells keep their offsets.
            for (int row = 0; row < _numRows; row++) {
                std::memcpy(block + static_cast<size_t>(row) * newPitch,
                            _valueBuffer + static_cast<size_t>(row) * _rowPitch, static_cast<size_t>(_rowPitch));
            }
        }
        Memory::Free(Memory::DefaultHeap, _valueBuffer);
    }
    _valueBuffer = block;
    _modifiedRowFlags = RegrowFlags(_modifiedRowFlags, _numRows, newAllocRows);
    _deletedRowFlags = RegrowFlags(_deletedRowFlags, _numRows, newAllocRows);
    _newRowFlags = RegrowFlags(_newRowFlags, _numRows, newAllocRows);
    _rowPitch = newPitch;
    _allocRows = newAllocRows;
}

int AttributeTable::AddRow() {
    if (_numRows >= _allocRows) {
        Relayout(_rowPitch, _allocRows == 0 ? kFirstAllocRows : _allocRows * 2);
    }
    const int row = _numRows;
    if (_trackModifications) {
        _newRowIndices.Append(row);
        _newRowFlags[row] = 1;
        _isModified = true;
    }
    _rowUserData.Append(nullptr);
    _numRows++;
    // Columns still waiting in an open batch have no cells yet; EndAddColumns
    // fills them in every row.
    for (int col = 0; col < _numLaidOutColumns; col++) {
        WriteDefault(col, row);
    }
    return row;
}

void AttributeTable::WriteDefault(int colIndex, int rowIndex) {
    const Util::Variant& value = _columns[colIndex].attrId.GetDefaultValue();
    switch (_columns[colIndex].valueType) {
    case ValueType::Int: SetInt(colIndex, rowIndex, value.GetInt()); break;
    case ValueType::Float: SetFloat(colIndex, rowIndex, value.GetFloat()); break;
    case ValueType::Bool: SetBool(colIndex, rowIndex, value.GetBool()); break;
    case ValueType::Float4: SetFloat4(colIndex, rowIndex, value.GetFloat4()); break;
    case ValueType::String: SetString(colIndex, rowIndex, value.GetString()); break;
    case ValueType::Matrix44: SetMatrix44(colIndex, rowIndex, value.GetMatrix44()); break;
    case ValueType::Blob: SetBlob(colIndex, rowIndex, value.GetBlob()); break;
    case ValueType::Guid: SetGuid(colIndex, rowIndex, value.GetGuid()); break;
    default: Core::Error("Invalid column attribute type!");
    }
}

void AttributeTable::DeleteRow(int rowIndex) {
    if (_trackModifications) {
        _deletedRowIndices.Append(rowIndex);
        _deletedRowFlags[rowIndex] = 1;
        _isModified = true;
    }
    _rowUserData[rowIndex] = nullptr;
}

void AttributeTable::DeleteAllRows() {
    for (int row = 0; row < _numRows; row++) {
        DeleteRow(row);
    }
}

void AttributeTable::FreeRows() {
    for (int col = 0; col < _numLaidOutColumns; col++) {
        const ValueType valueType = _columns[col].valueType;
        if (!HoldsObject(valueType)) {
            continue;
        }
        for (int row = 0; row < _numRows; row++) {
            switch (valueType) {
            case ValueType::String: delete ReadCell<Util::String*>(col, row); break;
            case ValueType::Blob: delete ReadCell<Util::Blob*>(col, row); break;
            default: delete ReadCell<Util::Guid*>(col, row); break;
            }
        }
    }
    Memory::Free(Memory::DefaultHeap, _valueBuffer);
    Memory::Free(Memory::DefaultHeap, _modifiedRowFlags);
    Memory::Free(Memory::DefaultHeap, _deletedRowFlags);
    Memory::Free(Memory::DefaultHeap, _newRowFlags);
    _valueBuffer = nullptr;
    _modifiedRowFlags = nullptr;
    _deletedRowFlags = nullptr;
    _newRowFlags = nullptr;
    _numRows = 0;
    _allocRows = 0;
}

void AttributeTable::Clear() {
    FreeRows();
    _isModified = false;
    _rowsModified = false;
    _rowUserData.Clear();
    // The row indices recorded as new or deleted name rows that are gone; a
    // later commit would otherwise write whatever rows take those indices.
    // The new columns stay, because the columns stay.
    _newRowIndices.Clear();
    _deletedRowIndices.Clear();
}

// Cells ---------------------------------------------------------------------

void AttributeTable::WriteString(int colIndex, int rowIndex, const Util::String& value) {
    if (Util::String* cell = ReadCell<Util::String*>(colIndex, rowIndex)) {
        *cell = value;
    } else {
        WriteCell(colIndex, rowIndex, new Util::String(value));
    }
}

void AttributeTable::WriteGuid(int colIndex, int rowIndex, const Util::Guid& value) {
    if (Util::Guid* cell = ReadCell<Util::Guid*>(colIndex, rowIndex)) {
        *cell = value;
    } else {
        WriteCell(colIndex, rowIndex, new Util::Guid(value));
    }
}

void AttributeTable::WriteBlob(int colIndex, int rowIndex, const Util::Blob& value) {
    if (Util::Blob* cell = ReadCell<Util::Blob*>(colIndex, rowIndex)) {
        *cell = value;
    } else {
        WriteCell(colIndex, rowIndex, new Util::Blob(value));
    }
}

void AttributeTable::SetAttr(const Attribute& attr, int rowIndex) {
    const ValueType valueType = attr.GetAttrId().GetValueType();
    if (valueType == ValueType::Void || static_cast<int>(valueType) > static_cast<int>(ValueType::Guid)) {
        Core::Error("Invalid value type!");
    }
    const int col = GetColumnIndex(attr.GetAttrId());
    const Util::Variant& value = attr.GetValue();
    switch (valueType) {
    case ValueType::Int: SetInt(col, rowIndex, value.GetInt()); break;
    case ValueType::Float: SetFloat(col, rowIndex, value.GetFloat()); break;
    case ValueType::Bool: SetBool(col, rowIndex, value.GetBool()); break;
    case ValueType::Float4: SetFloat4(col, rowIndex, value.GetFloat4()); break;
    case ValueType::String: SetString(col, rowIndex, value.GetString()); break;
    case ValueType::Matrix44: SetMatrix44(col, rowIndex, value.GetMatrix44()); break;
    case ValueType::Blob: SetBlob(col, rowIndex, value.GetBlob()); break;
    default: SetGuid(col, rowIndex, value.GetGuid()); break;
    }
}

void AttributeTable::SetVariant(int colIndex, int rowIndex, const Util::Variant& value) {
    const ValueType valueType = value.GetType();
    if (valueType == ValueType::Void || static_cast<int>(valueType) > static_cast<int>(ValueType::Guid)) {
        Core::Error("AttributeTable::SetVariant(): invalid attribute type!");
    }
    CORVANE_ASSERT_MSG(FitsCell(valueType, _columns[colIndex].valueType),
                       "AttributeTable::SetVariant(): the variant's type does not fit the column");
    switch (valueType) {
    case ValueType::Int: WriteCell(colIndex, rowIndex, static_cast<int32_t>(value.GetInt())); break;
    case ValueType::Float: WriteCell(colIndex, rowIndex, value.GetFloat()); break;
    case ValueType::Bool: WriteCell(colIndex, rowIndex, static_cast<int32_t>(value.GetBool() ? 1 : 0)); break;
    case ValueType::Float4: WriteCell(colIndex, rowIndex, value.GetFloat4()); break;
    case ValueType::Matrix44: WriteCell(colIndex, rowIndex, value.GetMatrix44()); break;
    case ValueType::String: WriteString(colIndex, rowIndex, value.GetString()); break;
    case ValueType::Blob: WriteBlob(colIndex, rowIndex, value.GetBlob()); break;
    default: WriteGuid(colIndex, rowIndex, value.GetGuid()); break;
    }
    // Unlike the typed setters, a variant write marks by tracking alone.
    MarkRowModifiedIfTracking(rowIndex);
}

// Change tracking -----------------------------------------------------------

Util::Array<int> AttributeTable::GetModifiedRowIndices() const {
    Util::Array<int> rows;
    for (int row = 0; row < _numRows; row++) {
        if (_modifiedRowFlags[row] && !_newRowFlags[row] && !_deletedRowFlags[row]) {
            rows.Append(row);
        }
    }
    return rows;
}

void AttributeTable::ResetModifiedState() {
    _newColumnIndices.Clear();
    _newRowIndices.Clear();
    _deletedRowIndices.Clear();
    // The deleted flags go too, so rows deleted before the reset show up in
    // searches again: after a commit they are gone from the database, and the
    // owner of the table is expected to drop or reload it.
    if (_allocRows > 0) {
        std::memset(_modifiedRowFlags, 0, static_cast<size_t>(_allocRows));
        std::memset(_deletedRowFlags, 0, static_cast<size_t>(_allocRows));
        std::memset(_newRowFlags, 0, static_cast<size_t>(_allocRows));
    }
    _isModified = false;
    _rowsModified = false;
}

void AttributeTable::ClearNewRows() {
    _newRowIndices.Clear();
    if (_allocRows > 0) {
        std::memset(_newRowFlags, 0, static_cast<size_t>(_allocRows));
    }
}

// Search --------------------------------------------------------------------

bool AttributeTable::CellMatches(int colIndex, ValueType valueType, int rowIndex, const Util::Variant& value) const {
    switch (valueType) {
    case ValueType::Int: return ReadCell<int32_t>(colIndex, rowIndex) == value.GetInt();
    case ValueType::Float: return ReadCell<float>(colIndex, rowIndex) == value.GetFloat();
    case ValueType::Bool: return (ReadCell<int32_t>(colIndex, rowIndex) != 0) == value.GetBool();
    case ValueType::Float4: return ReadCell<Math::float4>(colIndex, rowIndex) == value.GetFloat4();
    case ValueType::String: return GetString(colIndex, rowIndex) == value.GetString();
    case ValueType::Blob: return GetBlob(colIndex, rowIndex).Compare(value.GetBlob()) == 0;
    case ValueType::Guid: return GetGuid(colIndex, rowIndex) == value.GetGuid();
    default: return false;
    }
}

Util::Array<int> AttributeTable::FindRowIndicesByAttr(const Attribute& attr, bool firstOnly) const {
    Util::Array<int> rows;
    const int col = GetColumnIndex(attr.GetAttrId());
    const ValueType valueType = _columns[col].valueType;
    if (valueType == ValueType::Matrix44) {
        return rows;
    }
    const Util::Variant& value = attr.GetValue();
    for (int row = 0; row < _numRows; row++) {
        if (_deletedRowFlags[row] || !CellMatches(col, valueType, row, value)) {
            continue;
        }
        rows.Append(row);
        if (firstOnly) {
            break;
        }
    }
    return rows;
}

Util::Array<int> AttributeTable::FindRowIndicesByAttrs(const Util::Array<Attribute>& attrs, bool firstOnly) const {
    struct Key {
        int col;
        ValueType valueType;
        const Util::Variant* value;
    };
    Util::Array<int> rows;
    Util::Array<Key> keys(attrs.Size(), 0);
    for (const Attribute& attr : attrs) {
        const int col = GetColumnIndex(attr.GetAttrId());
        const ValueType valueType = _columns[col].valueType;
        if (valueType == ValueType::Matrix44) {
            // A matrix never matches, so no row can.
            return rows;
        }
        keys.Append(Key{col, valueType, &attr.GetValue()});
    }
    for (int row = 0; row < _numRows; row++) {
        if (_deletedRowFlags[row]) {
            continue;
        }
        bool matches = true;
        for (const Key& key : keys) {
            if (!CellMatches(key.col, key.valueType, row, *key.value)) {
                matches = false;
                break;
            }
        }
        if (!matches) {
            continue;
        }
        rows.Append(row);
        if (firstOnly) {
            break;
        }
    }
    return rows;
}

int AttributeTable::FindRowIndexByAttr(const Attribute& attr) const {
    const Util::Array<int> rows = FindRowIndicesByAttr(attr, true);
    return rows.Size() == 1 ? rows[0] : -1;
}

int AttributeTable::FindRowIndexByAttrs(const Util::Array<Attribute>& attrs) const {
    const Util::Array<int> rows = FindRowIndicesByAttrs(attrs, true);
    return rows.Size() == 1 ? rows[0] : -1;
}

// Row copies ----------------------------------------------------------------

int AttributeTable::CopyRow(int fromRowIndex) {
    const int dst = AddRow();
    for (int col = 0; col < _numLaidOutColumns; col++) {
        switch (_columns[col].valueType) {
        case ValueType::Int:
        case ValueType::Float:
            std::memcpy(CellPtr(col, dst), CellPtr(col, fromRowIndex), 4);
            MarkRowModified(dst);
            break;
        case ValueType::Bool: SetBool(col, dst, GetBool(col, fromRowIndex)); break;
        case ValueType::Float4: SetFloat4(col, dst, GetFloat4(col, fromRowIndex)); break;
        case ValueType::Matrix44: SetMatrix44(col, dst, GetMatrix44(col, fromRowIndex)); break;
        case ValueType::String: SetString(col, dst, GetString(col, fromRowIndex)); break;
        case ValueType::Blob: SetBlob(col, dst, GetBlob(col, fromRowIndex)); break;
        case ValueType::Guid: SetGuid(col, dst, GetGuid(col, fromRowIndex)); break;
        default: Core::Error("AttributeTable::CopyRow(): unsupported attribute type!");
        }
    }
    return dst;
}

int AttributeTable::CopyExtRow(const AttributeTable& other, int otherRowIndex, bool createMissingColumns,
                               int dstRowIndex) {
    const int dst = dstRowIndex == -1 ? AddRow() : dstRowIndex;
    for (int otherCol = 0; otherCol < other.GetNumColumns(); otherCol++) {
        const AttrId& attrId = other.GetColumnAttrId(otherCol);
        if (createMissingColumns && !HasColumn(attrId)) {
            AddColumn(attrId, true);
        }
        // A column the other table added in an open batch has no cells to read yet.
        if (!HasColumn(attrId) || otherCol >= other._numLaidOutColumns) {
            continue;
        }
        const int col = GetColumnIndex(attrId);
        // A column waiting in this table's open batch has no cells either: the
        // copy would land in the first column's. Lay it out now; the batch stays open.
        if (col >= _numLaidOutColumns) {
            LayOutPendingColumns();
        }
        switch (_columns[col].valueType) {
        case ValueType::Int: SetInt(col, dst, other.GetInt(otherCol, otherRowIndex)); break;
        case ValueType::Float: SetFloat(col, dst, other.GetFloat(otherCol, otherRowIndex)); break;
        case ValueType::Bool: SetBool(col, dst, other.GetBool(otherCol, otherRowIndex)); break;
        case ValueType::Float4: SetFloat4(col, dst, other.GetFloat4(otherCol, otherRowIndex)); break;
        case ValueType::String: SetString(col, dst, other.GetString(otherCol, otherRowIndex)); break;
        case ValueType::Matrix44: SetMatrix44(col, dst, other.GetMatrix44(otherCol, otherRowIndex)); break;
        case ValueType::Blob: SetBlob(col, dst, other.GetBlob(otherCol, otherRowIndex)); break;
        case ValueType::Guid: SetGuid(col, dst, other.GetGuid(otherCol, otherRowIndex)); break;
        default: Core::Error("AttributeTable::CopyExtRow(): unsupported attribute type!");
        }
    }
    return dst;
}

// Diagnostics ---------------------------------------------------------------

Util::String AttributeTable::CellAsString(int colIndex, int rowIndex) const {
    Util::String text;
    switch (_columns[colIndex].valueType) {
    case ValueType::Int: return Util::String::FromInt(GetInt(colIndex, rowIndex));
    case ValueType::Float: return Util::String::FromFloat(GetFloat(colIndex, rowIndex));
    case ValueType::Bool: text = GetBool(colIndex, rowIndex) ? "true" : "false"; break;
    case ValueType::Float4: text.SetFloat4(GetFloat4(colIndex, rowIndex)); break;
    case ValueType::Matrix44: text.SetMatrix44(GetMatrix44(colIndex, rowIndex)); break;
    case ValueType::String: text = GetString(colIndex, rowIndex); break;
    case ValueType::Blob: text = "(blob)"; break;
    case ValueType::Guid: text = GetGuid(colIndex, rowIndex).AsString(); break;
    default: text = "(invalid)"; break;
    }
    return text;
}

void AttributeTable::Print() const {
    for (int col = 0; col < _columns.Size(); col++) {
        const AttrId& attrId = _columns[col].attrId;
        Core::Printf("%s(%s,%s)\t", attrId.GetName().AsCharPtr(),
                     Util::Variant::TypeToString(_columns[col].valueType).AsCharPtr(),
                     attrId.GetAccessMode() == AccessMode::ReadWrite ? "rw" : "ro");
    }
    Core::Printf("\n----\n");
    for (int row = 0; row < _numRows; row++) {
        for (int col = 0; col < _numLaidOutColumns; col++) {
            Core::Printf("%s\t", CellAsString(col, row).AsCharPtr());
        }
        Core::Printf("\n");
    }
}

} // namespace Attr
