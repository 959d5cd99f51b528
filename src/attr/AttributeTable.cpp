/*
 * Keeps rows of typed cells in one packed buffer, row after row, each column at a fixed byte
 * offset. Numbers, bools, vectors and matrices lie in the cell itself; strings, blobs and guids
 * are pointers to objects carved from chained blocks, and a null pointer reads as the column's
 * default. Laying out columns fixes the row pitch and builds a default row, which is copied into
 * each appended row; later columns move the rows to a wider buffer. With tracking on, flags and
 * index lists record what is new, changed or deleted, and searches skip rows flagged deleted.
 */
#include "attr/AttributeTable.h"

#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

#include <new>

namespace Attr {

CORVANE_IMPLEMENT_CLASS(Attr::AttributeTable, "ATTT", Core::RefCounted);

namespace {

constexpr int kListCapacity = 128;
// The row capacity doubles from here: 10, 20, 40 and so on.
constexpr int kFirstAllocRows = 10;
// Object blocks start small, for the many tables of a few rows, and double up
// to a size where one more allocation per block no longer counts.
constexpr size_t kFirstObjectBlockBytes = 1024;
constexpr size_t kMaxObjectBlockBytes = 256 * 1024;
// Must stay a power of two, because sizes are rounded up with a bit mask.
constexpr size_t kCellObjectAlign = 8;
constexpr uint32_t kFirstColumnSlots = 16;

// Names the types whose cell is a plain 4-byte value. Bool belongs here because it is stored as a
// 32-bit 0 or 1. The same test decides how a default written to a row marks that row.
bool IsWord(ValueType valueType) {
    return valueType == ValueType::Int || valueType == ValueType::Float || valueType == ValueType::Bool;
}

// A variant may go into a cell of another type only when both are 4-byte
// in-place values; anything else would write past the cell or store a value
// where a pointer is expected.
bool FitsCell(ValueType variantType, ValueType columnType) {
    return variantType == columnType || (IsWord(variantType) && IsWord(columnType));
}

// The zero fill matters to both kinds of caller: in a value buffer or default row it makes the
// object cells null, and in the column slots it means empty.
unsigned char* AllocZeroed(size_t sizeBytes) {
    auto* block = static_cast<unsigned char*>(Memory::Alloc(Memory::DefaultHeap, sizeBytes));
    std::memset(block, 0, sizeBytes);
    return block;
}

// A flag block of newRows bytes holding the first keepRows bytes of the old one.
unsigned char* RegrowFlags(unsigned char* old, int keepRows, int newRows) {
    // After FreeRows the old pointer is null, so this call also serves as the first allocation.
    // newRows must not be smaller than keepRows, or the size cleared below would wrap around.
    auto* block = static_cast<unsigned char*>(Memory::Realloc(Memory::DefaultHeap, old, static_cast<size_t>(newRows)));
    std::memset(block + keepRows, 0, static_cast<size_t>(newRows - keepRows));
    return block;
}

// Makes the column's own copy of its default, from which MaterializeObjectCell copies and against
// which WriteStringRange compares. Types stored in the cell itself need none and get null.
void* NewDefaultObject(ValueType valueType, const Util::Variant& value) {
    switch (valueType) {
    case ValueType::String: return new Util::String(value.GetString());
    case ValueType::Blob: return new Util::Blob(value.GetBlob());
    case ValueType::Guid: return new Util::Guid(value.GetGuid());
    default: return nullptr;
    }
}

// The cast back to the real type is what makes delete run the right destructor; a void pointer
// carries no type.
void DeleteDefaultObject(ValueType valueType, void* object) {
    switch (valueType) {
    case ValueType::String: delete static_cast<Util::String*>(object); break;
    case ValueType::Blob: delete static_cast<Util::Blob*>(object); break;
    case ValueType::Guid: delete static_cast<Util::Guid*>(object); break;
    default: break;
    }
}

} // namespace

// A block of cell objects; the objects follow the header.
struct AttributeTable::ObjectBlock {
    ObjectBlock* next;
    // The size of the whole block, header included. AllocCellObject doubles it to size the next
    // block.
    size_t sizeBytes;
};

AttributeTable::AttributeTable()
    : _columns(kListCapacity, kListCapacity),
      _newColumnIndices(kListCapacity, kListCapacity),
      _newRowIndices(kListCapacity, kListCapacity),
      _deletedRowIndices(kListCapacity, kListCapacity),
      _rowUserData(kListCapacity, kListCapacity) {}

AttributeTable::~AttributeTable() {
    // Goes first because it needs the column types to find the cells that own memory. The default
    // objects belong to the columns and not to rows, so FreeRows leaves them and they are deleted
    // below.
    FreeRows();
    Memory::Free(Memory::DefaultHeap, _defaultRow);
    Memory::Free(Memory::DefaultHeap, _columnSlots);
    for (const Column& column : _columns) {
        DeleteDefaultObject(column.valueType, column.defaultObject);
    }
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
    // The cell holds only a pointer; the object itself lies in an object block.
    case ValueType::Guid: return static_cast<int>(sizeof(void*));
    default: Core::Error("GetValueTypeSize(): invalid type!\n");
    }
}

// Columns -------------------------------------------------------------------

void AttributeTable::AddColumn(const AttrId& attrId, bool trackAsNew) {
    // The column has no valid offset until LayOutPendingColumns gives it one, either at the end of
    // this call or, in an open batch, at EndAddColumns. Until then only its id, type and default
    // object may be used.
    Column column;
    column.attrId = attrId;
    column.valueType = attrId.GetValueType();
    column.defaultObject = NewDefaultObject(column.valueType, attrId.GetDefaultValue());
    _columns.Append(column);
    const int colIndex = _columns.Size() - 1;
    // With tracking on, a column added with trackAsNew false is left out of the new-column list
    // but still marks the table as modified.
    if (_trackModifications) {
        if (trackAsNew) {
            _newColumnIndices.Append(colIndex);
        }
        _isModified = true;
    }
    _columnIndexMap.Add(attrId, colIndex);
    // Has to follow the append above, because the slot table hashes the id it reads from _columns.
    AddColumnSlot(colIndex);
    if (!_inBeginAddColumns) {
        LayOutPendingColumns();
    }
}

// Enters a column in an open-addressing hash table whose size is a power of two, so that a mask
// replaces the modulo. A slot holds the column index plus one, which leaves zero to mean empty.
void AttributeTable::AddColumnSlot(int colIndex) {
    const uint32_t numSlots = _columnSlots ? _columnSlotMask + 1 : 0;
    int firstToAdd = colIndex;
    // Keeps the table at most half full. The first column creates 16 slots; column index 7 still
    // fits, as 8 * 2 is 16, and index 8 needs 18 and grows the table to 32.
    if (static_cast<uint32_t>(colIndex + 1) * 2 > numSlots) {
        // Twice the room, and every column hashed again.
        const uint32_t newNumSlots = numSlots == 0 ? kFirstColumnSlots : numSlots * 2;
        Memory::Free(Memory::DefaultHeap, _columnSlots);
        _columnSlots = reinterpret_cast<int32_t*>(AllocZeroed(newNumSlots * sizeof(int32_t)));
        _columnSlotMask = newNumSlots - 1;
        // The new mask changes the slot a key falls on, so the earlier columns are entered again
        // along with the new one.
        firstToAdd = 0;
    }
    for (int col = firstToAdd; col <= colIndex; col++) {
        uint32_t slot = HashColumnKey(_columns[col].attrId) & _columnSlotMask;
        // Linear probing, wrapping at the end of the table. It ends because at least half of the
        // slots are empty.
        while (_columnSlots[slot] != 0) {
            slot = (slot + 1) & _columnSlotMask;
        }
        _columnSlots[slot] = col + 1;
    }
}

void AttributeTable::BeginAddColumns() {
    // While this is set, AddColumn only collects columns. Laying out a whole batch at once moves
    // existing rows a single time instead of once per column.
    _inBeginAddColumns = true;
}

int AttributeTable::EndAddColumns() {
    _inBeginAddColumns = false;
    // An empty batch, or one already laid out by CopyExtRow, has nothing pending and skips the
    // work.
    if (_numLaidOutColumns < _columns.Size()) {
        LayOutPendingColumns();
    }
    return _columns.Size();
}

void AttributeTable::LayOutPendingColumns() {
    // Columns are laid out strictly in index order, so those below _numLaidOutColumns have cells
    // and the rest are pending.
    const int firstPending = _numLaidOutColumns;
    // The old columns keep their offsets: the new ones go behind them.
    int offset = firstPending > 0
                     ? _columns[firstPending - 1].offset + GetValueTypeSize(_columns[firstPending - 1].valueType)
                     : 0;
    for (int col = firstPending; col < _columns.Size(); col++) {
        _columns[col].offset = offset;
        offset += GetValueTypeSize(_columns[col].valueType);
    }
    // Rounds up to a multiple of 4. With 8-byte pointers, Int, String and Float get the offsets 0,
    // 4 and 12 and a pitch of 16. The pointer at offset 4 shows that cells are packed and not
    // aligned to their type.
    const int newPitch = (offset + 3) & ~3;
    // Without rows there is nothing to move, and the first AppendDefaultRow allocates with the new
    // pitch. With rows the capacity becomes exactly _numRows, so the next appended row doubles it.
    if (_numRows == 0) {
        _rowPitch = newPitch;
    } else {
        Relayout(newPitch, _numRows);
    }
    // Set before the two steps below: BuildDefaultRow covers the columns up to this count, and
    // WriteDefault copies out of the row it builds.
    _numLaidOutColumns = _columns.Size();
    BuildDefaultRow();
    // Every row gets the defaults, deleted ones included.
    for (int col = firstPending; col < _columns.Size(); col++) {
        for (int row = 0; row < _numRows; row++) {
            WriteDefault(col, row);
        }
    }
}

// Rebuilds the whole image of a fresh row, since its length changed with the pitch.
// AppendDefaultRow can then fill a row with a single copy instead of one write per column.
void AttributeTable::BuildDefaultRow() {
    Memory::Free(Memory::DefaultHeap, _defaultRow);
    _defaultRow = _rowPitch > 0 ? AllocZeroed(static_cast<size_t>(_rowPitch)) : nullptr;
    _hasWordColumn = false;
    for (int col = 0; col < _numLaidOutColumns; col++) {
        const Util::Variant& value = _columns[col].attrId.GetDefaultValue();
        unsigned char* cell = _defaultRow + _columns[col].offset;
        switch (_columns[col].valueType) {
        case ValueType::Int: {
            const int32_t v = value.GetInt();
            std::memcpy(cell, &v, sizeof(v));
            break;
        }
        case ValueType::Float: {
            const float v = value.GetFloat();
            std::memcpy(cell, &v, sizeof(v));
            break;
        }
        case ValueType::Bool: {
            // Stored as a full 32-bit 0 or 1, so a Bool cell has the same size as an Int or Float
            // one.
            const int32_t v = value.GetBool() ? 1 : 0;
            std::memcpy(cell, &v, sizeof(v));
            break;
        }
        case ValueType::Float4: {
            const Math::float4 v = value.GetFloat4();
            std::memcpy(static_cast<void*>(cell), &v, sizeof(v));
            break;
        }
        case ValueType::Matrix44: {
            const Math::matrix44 v = value.GetMatrix44();
            std::memcpy(static_cast<void*>(cell), &v, sizeof(v));
            break;
        }
        case ValueType::String:
        case ValueType::Blob:
        case ValueType::Guid: break; // null: reads as the column's default
        default: Core::Error("Invalid column attribute type!");
        }
        // Remembered for AddRow, which has to choose the marking for a whole row without looking
        // at each column.
        _hasWordColumn = _hasWordColumn || IsWord(_columns[col].valueType);
    }
}

// Rows ----------------------------------------------------------------------

void AttributeTable::Relayout(int newPitch, int newAllocRows) {
    // Widened before multiplying, so that a large table does not overflow int.
    const size_t newBytes = static_cast<size_t>(newPitch) * static_cast<size_t>(newAllocRows);
    if (newPitch == _rowPitch) {
        // Growth: the rows stay where they are, and the allocator may move the
        // block without copying. Rows past the used ones are written whole by
        // AddRow, so they need no clearing.
        _valueBuffer = static_cast<unsigned char*>(Memory::Realloc(Memory::DefaultHeap, _valueBuffer, newBytes));
    } else {
        // Moving to a wider pitch cannot be done by Realloc, because every row after the first
        // starts at a new address. With pitch 8 growing to 12, row 2 moves from byte 16 to byte
        // 24.
        unsigned char* block = AllocZeroed(newBytes);
        // Each old row to the start of its new row: old cells keep their offsets.
        for (int row = 0; row < _numRows; row++) {
            std::memcpy(block + static_cast<size_t>(row) * newPitch,
                        _valueBuffer + static_cast<size_t>(row) * _rowPitch, static_cast<size_t>(_rowPitch));
        }
        Memory::Free(Memory::DefaultHeap, _valueBuffer);
        _valueBuffer = block;
    }
    // The flags have one byte per row and do not depend on the pitch, but they must cover the new
    // capacity. Bytes past _numRows are cleared, which is why an appended row starts unmarked.
    _modifiedRowFlags = RegrowFlags(_modifiedRowFlags, _numRows, newAllocRows);
    _deletedRowFlags = RegrowFlags(_deletedRowFlags, _numRows, newAllocRows);
    _newRowFlags = RegrowFlags(_newRowFlags, _numRows, newAllocRows);
    // Assigned last, because the copy above still needs the old pitch to find the old rows.
    _rowPitch = newPitch;
    _allocRows = newAllocRows;
}

// Appends a row that counts as new when tracking is on. It is entered both in the index list and
// in the flags: the list names the new rows directly, and the flag lets GetModifiedRowIndices
// leave them out.
int AttributeTable::AddRow() {
    const int row = AppendDefaultRow();
    if (_trackModifications) {
        _newRowIndices.Append(row);
        _newRowFlags[row] = 1;
        _isModified = true;
    }
    // As the setters would mark it for each default written.
    if (_numLaidOutColumns > 0) {
        if (_hasWordColumn) {
            MarkRowModified(row);
        } else {
            MarkRowModifiedIfTracking(row);
        }
    }
    return row;
}

int AttributeTable::AddStoredRow() {
    // Takes the defaults but makes no entry in the lists or flags, so the row counts neither as
    // new nor as modified until something writes to it.
    return AppendDefaultRow();
}

int AttributeTable::AppendDefaultRow() {
    // The first row allocates room for 10; the eleventh finds the buffer full and doubles it to
    // 20. Value cells may move here, so a cell address taken before this call must not be used
    // after it.
    if (_numRows >= _allocRows) {
        Relayout(_rowPitch, _allocRows == 0 ? kFirstAllocRows : _allocRows * 2);
    }
    const int row = _numRows;
    // Appended in step with the row count, so that the user data of a row sits at the row's own
    // index.
    _rowUserData.Append(nullptr);
    _numRows++;
    // Columns still waiting in an open batch have no cells yet; EndAddColumns
    // fills them in every row.
    if (_numLaidOutColumns > 0) {
        std::memcpy(_valueBuffer + static_cast<size_t>(row) * static_cast<size_t>(_rowPitch), _defaultRow,
                    static_cast<size_t>(_rowPitch));
    }
    return row;
}

void AttributeTable::WriteDefault(int colIndex, int rowIndex) {
    const Column& column = _columns[colIndex];
    // For strings, blobs and guids this copies a null pointer and creates no object.
    std::memcpy(CellPtr(colIndex, rowIndex), _defaultRow + column.offset,
                static_cast<size_t>(GetValueTypeSize(column.valueType)));
    // Follows the same split as AddRow: 4-byte columns mark through one call, all others through
    // the one that depends on tracking.
    if (IsWord(column.valueType)) {
        MarkRowModified(rowIndex);
    } else {
        MarkRowModifiedIfTracking(rowIndex);
    }
}

// The row keeps its index and its cells, so the indices of other rows stay valid. What hides it
// from the searches is the deleted flag, which is set only while tracking is on.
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

// Releases everything that belongs to rows and keeps the columns, their offsets and the default
// row, so rows can be added again at once. _rowUserData is left to the caller.
void AttributeTable::FreeRows() {
    // Strings and blobs may own buffers; guids own nothing. The objects'
    // memory goes with their blocks.
    Util::Array<int> owningColumns(_numLaidOutColumns, 0);
    for (int col = 0; col < _numLaidOutColumns; col++) {
        // Strings are walked only when one of them may have obtained a heap buffer. A table whose
        // strings were each written once and never handed out skips them altogether.
        if ((_columns[col].valueType == ValueType::String && _stringsMayOwnHeap) ||
            _columns[col].valueType == ValueType::Blob) {
            owningColumns.Append(col);
        }
    }
    // The destructors must run while the blocks and the value buffer still exist, because the
    // pointers are read from the cells and the objects lie in the blocks.
    if (!owningColumns.IsEmpty()) {
        DestroyCellObjects(owningColumns);
    }
    _stringsMayOwnHeap = false;
    while (_objectBlocks) {
        ObjectBlock* next = _objectBlocks->next;
        Memory::Free(Memory::ObjectHeap, _objectBlocks);
        _objectBlocks = next;
    }
    // Both null leaves zero bytes of room, so the next AllocCellObject starts a new block.
    _objectCursor = nullptr;
    _objectEnd = nullptr;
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

void AttributeTable::DestroyCellObjects(const Util::Array<int>& owningColumns) {
    // Row by row: the order the objects were made in.
    for (int row = 0; row < _numRows; row++) {
        // Only the destructor is called, never delete: the object is part of a block that FreeRows
        // releases as a whole. A null cell has no object and is passed over.
        for (int col : owningColumns) {
            if (_columns[col].valueType == ValueType::String) {
                Util::String* cell = ReadCell<Util::String*>(col, row);
                // A string without a heap buffer owns nothing: its destructor
                // would only call out to find so.
                if (cell && cell->UsesHeapBuffer()) {
                    cell->~String();
                }
            } else if (Util::Blob* cell = ReadCell<Util::Blob*>(col, row)) {
                cell->~Blob();
            }
        }
    }
}

void AttributeTable::Clear() {
    FreeRows();
    _isModified = false;
    _rowsModified = false;
    // Must be emptied together with the rows. AppendDefaultRow appends to it and takes _numRows as
    // the row's index, so leftovers would shift the user data of later rows.
    _rowUserData.Clear();
    // The row indices recorded as new or deleted name rows that are gone; a
    // later commit would otherwise write whatever rows take those indices.
    // The new columns stay, because the columns stay.
    _newRowIndices.Clear();
    _deletedRowIndices.Clear();
}

// Cells ---------------------------------------------------------------------

void* AttributeTable::AllocCellObject(size_t sizeBytes) {
    // Rounds up to a multiple of 8, so the cursor stays aligned for the next object: 20 bytes take
    // 24, and 24 stay 24.
    sizeBytes = (sizeBytes + kCellObjectAlign - 1) & ~(kCellObjectAlign - 1);
    // What is left at the end of the old block stays unused; allocation goes on in the new block
    // only. The old block remains in the chain for FreeRows.
    if (static_cast<size_t>(_objectEnd - _objectCursor) < sizeBytes) {
        const size_t header = (sizeof(ObjectBlock) + kCellObjectAlign - 1) & ~(kCellObjectAlign - 1);
        // Sizes run 1024, 2048, 4096 and so on, reaching the limit of 262144 after eight
        // doublings.
        size_t blockBytes = _objectBlocks ? _objectBlocks->sizeBytes * 2 : kFirstObjectBlockBytes;
        if (blockBytes > kMaxObjectBlockBytes) {
            blockBytes = kMaxObjectBlockBytes;
        }
        // An object too large for the planned size gets a block that just holds it. After such a
        // block of 300000 bytes the doubled size is cut back to the limit, so one long text does
        // not inflate the later blocks.
        if (blockBytes < header + sizeBytes) {
            blockBytes = header + sizeBytes;
        }
        auto* block = static_cast<ObjectBlock*>(Memory::Alloc(Memory::ObjectHeap, blockBytes));
        block->next = _objectBlocks;
        block->sizeBytes = blockBytes;
        _objectBlocks = block;
        _objectCursor = reinterpret_cast<unsigned char*>(block) + header;
        _objectEnd = reinterpret_cast<unsigned char*>(block) + blockBytes;
    }
    void* object = _objectCursor;
    _objectCursor += sizeBytes;
    return object;
}

// Ensures that an object cell has its own object, copied from the column's default if the cell was
// null. It returns the address of the cell, which holds the pointer, and not the address of the
// object. Creating the object does not move the value buffer, so that address still holds at the
// end.
unsigned char* AttributeTable::MaterializeObjectCell(int colIndex, int rowIndex) const {
    // The cell's object is storage the table owns, not a value it shows: a
    // const reader may have it made. Whoever gets a string in place may give
    // it a heap buffer.
    auto* self = const_cast<AttributeTable*>(this);
    // Set even when the object already exists, because the caller may change the string in place
    // either way and FreeRows must then look for heap buffers.
    if (_columns[colIndex].valueType == ValueType::String) {
        self->_stringsMayOwnHeap = true;
    }
    unsigned char* cell = CellPtr(colIndex, rowIndex);
    if (ReadCell<void*>(colIndex, rowIndex) != nullptr) {
        return cell;
    }
    const Column& column = _columns[colIndex];
    switch (column.valueType) {
    case ValueType::String:
        self->WriteCell(colIndex, rowIndex,
                        new (self->AllocCellObject(sizeof(Util::String)))
                            Util::String(*static_cast<const Util::String*>(column.defaultObject)));
        break;
    case ValueType::Guid:
        self->WriteCell(colIndex, rowIndex,
                        new (self->AllocCellObject(sizeof(Util::Guid)))
                            Util::Guid(*static_cast<const Util::Guid*>(column.defaultObject)));
        break;
    case ValueType::Blob:
        self->WriteCell(colIndex, rowIndex,
                        new (self->AllocCellObject(sizeof(Util::Blob)))
                            Util::Blob(*static_cast<const Util::Blob*>(column.defaultObject)));
        break;
    default: break;
    }
    return cell;
}

void AttributeTable::WriteString(int colIndex, int rowIndex, const Util::String& value) {
    // Up to the first zero, as a string copy takes it.
    WriteStringRange(colIndex, rowIndex, value.AsCharPtr(), static_cast<int>(std::strlen(value.AsCharPtr())));
}

// Writes length characters and chooses the cheapest storage: an object already there is assigned
// to, text equal to the default stays a null cell, and other text gets a new object. The row is
// not marked here; that is left to the caller.
void AttributeTable::WriteStringRange(int colIndex, int rowIndex, const char* text, int length) {
    // The cell's address once: the allocation between would make the compiler
    // look it up again.
    unsigned char* const cellPtr = CellPtr(colIndex, rowIndex);
    Util::String* cell;
    // Read by memcpy because cells are packed, so a pointer may lie at an address that is not a
    // multiple of its size.
    std::memcpy(static_cast<void*>(&cell), cellPtr, sizeof(cell));
    if (cell) {
        // The new text may be longer than the buffer the string has, in which case the string may
        // take one from the heap. The first write to a cell does not set this flag.
        _stringsMayOwnHeap = true;
        cell->AssignRange(text, length);
        return;
    }
    // The default text (often the empty one) needs no object of its own.
    const auto* defaultText = static_cast<const Util::String*>(_columns[colIndex].defaultObject);
    // Only reached with a null cell. Once a cell has an object, writing the default text assigns
    // it like any other and the cell does not go back to null.
    if (length == defaultText->Length() && std::memcmp(text, defaultText->AsCharPtr(), length) == 0) {
        return;
    }
    // Strictly less, which leaves room for the terminating zero in the string's own buffer.
    if (length < Util::String::kLocalBufferSize) {
        cell = new (AllocCellObject(sizeof(Util::String))) Util::String(text, length);
    } else {
        // A longer text goes behind its string in the same block rather than
        // into a heap buffer of its own: a loaded table of paths and names
        // would otherwise allocate, and later free, once per cell.
        auto* object =
            static_cast<unsigned char*>(AllocCellObject(sizeof(Util::String) + static_cast<size_t>(length) + 1));
        cell = new (object) Util::String();
        // The buffer must be lent before the text is assigned; otherwise the string would have to
        // find room for the long text itself. The capacity of length + 1 includes the terminating
        // zero.
        cell->BorrowBuffer(reinterpret_cast<char*>(object + sizeof(Util::String)), length + 1);
        cell->AssignRange(text, length);
    }
    // Stored last, when the object is complete. The address taken at the top still holds, as
    // AllocCellObject does not touch the value buffer.
    std::memcpy(cellPtr, static_cast<const void*>(&cell), sizeof(cell));
}

void AttributeTable::WriteGuid(int colIndex, int rowIndex, const Util::Guid& value) {
    // An existing object is reused, so repeated writes to one cell do not use up block space.
    // Unlike a string, a guid equal to the default still gets an object.
    if (Util::Guid* cell = ReadCell<Util::Guid*>(colIndex, rowIndex)) {
        *cell = value;
    } else {
        WriteCell(colIndex, rowIndex, new (AllocCellObject(sizeof(Util::Guid))) Util::Guid(value));
    }
}

void AttributeTable::WriteBlob(int colIndex, int rowIndex, const Util::Blob& value) {
    Util::Blob* cell = ReadCell<Util::Blob*>(colIndex, rowIndex);
    if (!cell) {
        // A blob without data leaves the cell as it is: at the default.
        if (!value.IsValid()) {
            return;
        }
        // Starts as an empty blob so that the assignment below serves new and existing cells
        // alike.
        cell = new (AllocCellObject(sizeof(Util::Blob))) Util::Blob();
        WriteCell(colIndex, rowIndex, cell);
    }
    *cell = value;
}

void AttributeTable::SetAttr(const Attribute& attr, int rowIndex) {
    // The id's type selects both the variant getter and the typed setter, so the variant must hold
    // that type. The column is found by the same id and therefore has the same type.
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
    // Here the column comes from the caller as an index, so nothing ties its type to the
    // variant's. Without the check a 4-byte value in a String column would later be followed as
    // part of a pointer.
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
        // New rows are left out even if they were written to, and deleted rows even if they were
        // changed before. If row 0 is modified, row 1 is new and modified, and row 2 is modified
        // and deleted, the result is row 0 alone.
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
        // Clears the whole capacity and not just the used rows, which keeps the rule that unused
        // rows have zero flags.
        std::memset(_modifiedRowFlags, 0, static_cast<size_t>(_allocRows));
        std::memset(_deletedRowFlags, 0, static_cast<size_t>(_allocRows));
        std::memset(_newRowFlags, 0, static_cast<size_t>(_allocRows));
    }
    _isModified = false;
    _rowsModified = false;
}

// Forgets only that rows are new. Their modified flags stay, so a row that was new and marked
// modified is from now on returned by GetModifiedRowIndices.
void AttributeTable::ClearNewRows() {
    _newRowIndices.Clear();
    if (_allocRows > 0) {
        std::memset(_newRowFlags, 0, static_cast<size_t>(_allocRows));
    }
}

// Search --------------------------------------------------------------------

bool AttributeTable::CellMatches(int colIndex, ValueType valueType, int rowIndex, const Util::Variant& value) const {
    // Compares by the column's type, so the value must hold that type. Floats are compared
    // exactly, without a tolerance, and a NaN matches nothing, not even another NaN.
    switch (valueType) {
    case ValueType::Int: return ReadCell<int32_t>(colIndex, rowIndex) == value.GetInt();
    case ValueType::Float: return ReadCell<float>(colIndex, rowIndex) == value.GetFloat();
    // Any nonzero cell counts as true, so the comparison is between two truth values and not
    // between raw integers.
    case ValueType::Bool: return (ReadCell<int32_t>(colIndex, rowIndex) != 0) == value.GetBool();
    case ValueType::Float4: return ReadCell<Math::float4>(colIndex, rowIndex) == value.GetFloat4();
    case ValueType::String: return GetString(colIndex, rowIndex) == value.GetString();
    case ValueType::Blob: return GetBlob(colIndex, rowIndex).Compare(value.GetBlob()) == 0;
    case ValueType::Guid: return GetGuid(colIndex, rowIndex) == value.GetGuid();
    default: return false;
    }
}

// Scans the rows in index order, so the result is ascending. With firstOnly it stops at the lowest
// matching row and returns at most one index.
Util::Array<int> AttributeTable::FindRowIndicesByAttr(const Attribute& attr, bool firstOnly) const {
    Util::Array<int> rows;
    const int col = GetColumnIndex(attr.GetAttrId());
    const ValueType valueType = _columns[col].valueType;
    // CellMatches answers false for a matrix, so the scan could find nothing and is skipped.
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
    // Columns and types are looked up once per attribute here rather than once per row. The value
    // pointer refers into attrs, which outlives the keys because they exist only during this call.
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
        // All keys must match, and the first mismatch ends the row. With an empty attrs nothing
        // can fail, so every row not flagged deleted is returned.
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
    // The search was told to stop at the first hit, so the size is 0 or 1, and a size of 1 does
    // not mean that the match is unique.
    return rows.Size() == 1 ? rows[0] : -1;
}

int AttributeTable::FindRowIndexByAttrs(const Util::Array<Attribute>& attrs) const {
    const Util::Array<int> rows = FindRowIndicesByAttrs(attrs, true);
    return rows.Size() == 1 ? rows[0] : -1;
}

// Row copies ----------------------------------------------------------------

int AttributeTable::CopyRow(int fromRowIndex) {
    // Comes before any cell address is taken, since appending may move the value buffer that also
    // holds the source row.
    const int dst = AddRow();
    for (int col = 0; col < _numLaidOutColumns; col++) {
        switch (_columns[col].valueType) {
        case ValueType::Int:
        case ValueType::Float:
            // Copies the four raw bytes, so one case serves both types and a float keeps its exact
            // bit pattern.
            std::memcpy(CellPtr(col, dst), CellPtr(col, fromRowIndex), 4);
            MarkRowModified(dst);
            break;
        case ValueType::Bool: SetBool(col, dst, GetBool(col, fromRowIndex)); break;
        case ValueType::Float4: SetFloat4(col, dst, GetFloat4(col, fromRowIndex)); break;
        case ValueType::Matrix44: SetMatrix44(col, dst, GetMatrix44(col, fromRowIndex)); break;
        case ValueType::String:
        case ValueType::Blob:
        case ValueType::Guid:
            // A cell still at its default stays so in the copy, as the new row's is.
            if (ReadCell<void*>(col, fromRowIndex) == nullptr) {
                // No object is made, but the row is marked just as if the value had been set.
                MarkRowModifiedIfTracking(dst);
            } else if (_columns[col].valueType == ValueType::String) {
                SetString(col, dst, GetString(col, fromRowIndex));
            } else if (_columns[col].valueType == ValueType::Blob) {
                SetBlob(col, dst, GetBlob(col, fromRowIndex));
            } else {
                SetGuid(col, dst, GetGuid(col, fromRowIndex));
            }
            break;
        default: Core::Error("AttributeTable::CopyRow(): unsupported attribute type!");
        }
    }
    return dst;
}

int AttributeTable::CopyExtRow(const AttributeTable& other, int otherRowIndex, bool createMissingColumns,
                               int dstRowIndex) {
    // The index -1 asks for a new row. With an existing one, only columns that both tables have
    // are overwritten, and its other cells keep their values.
    const int dst = dstRowIndex == -1 ? AddRow() : dstRowIndex;
    for (int otherCol = 0; otherCol < other.GetNumColumns(); otherCol++) {
        const AttrId& attrId = other.GetColumnAttrId(otherCol);
        if (createMissingColumns && !HasColumn(attrId)) {
            // Outside a batch this lays out the column at once and writes its default into every
            // existing row, not only into the target.
            AddColumn(attrId, true);
        }
        // A column the other table added in an open batch has no cells to read yet.
        if (!HasColumn(attrId) || otherCol >= other._numLaidOutColumns) {
            continue;
        }
        // The two tables may order their columns differently, so the index is looked up by id and
        // otherCol is used for reading only.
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
    // The heading lists all columns, including those still pending in an open batch, while the
    // rows below stop at the laid-out ones because pending columns have no cells to read.
    for (int col = 0; col < _columns.Size(); col++) {
        const AttrId& attrId = _columns[col].attrId;
        Core::Printf("%s(%s,%s)\t", attrId.GetName().AsCharPtr(),
                     Util::Variant::TypeToString(_columns[col].valueType).AsCharPtr(),
                     attrId.GetAccessMode() == AccessMode::ReadWrite ? "rw" : "ro");
    }
    Core::Printf("\n----\n");
    // Deleted rows are printed as well, since the deleted flags are not consulted here.
    for (int row = 0; row < _numRows; row++) {
        for (int col = 0; col < _numLaidOutColumns; col++) {
            Core::Printf("%s\t", CellAsString(col, row).AsCharPtr());
        }
        Core::Printf("\n");
    }
}

} // namespace Attr
