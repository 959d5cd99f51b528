#pragma once

#include "foundation/core/Debug.h"
#include "foundation/util/Array.h"
#include "foundation/util/KeyValuePair.h"

#include <algorithm>
#include <utility>

namespace Util {

// Key/value pairs in an array kept in ascending key order and searched by
// halving. Keys need not be unique: a key equal to existing ones goes behind
// them, and a lookup of a repeated key finds one of its pairs. Between
// BeginBulkAdd and EndBulkAdd pairs are appended and sorted once at the end.
template <class KEY, class VALUE>
class Dictionary {
public:
    using Pair = KeyValuePair<KEY, VALUE>;

    Dictionary() = default;

    void Add(const KEY& key, const VALUE& value) { Add(Pair(key, value)); }
    void Add(const KEY& key, VALUE&& value) {
        // Keys arriving in order go straight into the next free slot, without
        // a pair in between (records of many strings are added every frame).
        // A full array grows first, which could move a value that lives in it.
        const bool inOrder = _inBulkAdd || _pairs.IsEmpty() || !(key < _pairs.Back().Key());
        if (inOrder && _pairs.Size() < _pairs.Capacity()) {
            _pairs.AppendSlot().Assign(key, std::move(value));
            return;
        }
        Add(Pair(KEY(key), std::move(value)));
    }
    // For a value filled where it stands: a key that arrives in order and
    // finds room gets the next slot, whose value is an empty one (the array
    // keeps its free slots empty); the caller fills it. Null, and nothing
    // added, for a key below the last one or a full array (whose growth would
    // move values the caller may be filling from).
    VALUE* AddEmptyInOrder(const KEY& key) {
        if (_pairs.Size() == _pairs.Capacity() ||
            (!_inBulkAdd && !_pairs.IsEmpty() && key < _pairs.Back().Key())) {
            return nullptr;
        }
        Pair& pair = _pairs.AppendSlot();
        pair.SetKey(key);
        return &pair.Value();
    }
    void Add(const Pair& pair) { Add(Pair(pair)); }
    void Add(Pair&& pair) {
        if (_inBulkAdd) {
            _pairs.Append(std::move(pair));
        } else {
            _pairs.InsertSorted(std::move(pair));
        }
    }
    void BeginBulkAdd() { _inBulkAdd = true; }
    // Sorts the appended pairs; equal keys keep the order they were added in.
    void EndBulkAdd() {
        _inBulkAdd = false;
        std::stable_sort(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) { return a < b; });
    }
    bool IsInBulkAdd() const { return _inBulkAdd; }

    bool Contains(const KEY& key) const { return _pairs.BinarySearchIndex(key) != -1; }
    // -1 when absent.
    int FindIndex(const KEY& key) const { return _pairs.BinarySearchIndex(key); }
    // The key must be present: callers test with Contains first.
    VALUE& operator[](const KEY& key) { return _pairs[IndexOfPresentKey(key)].Value(); }
    const VALUE& operator[](const KEY& key) const { return _pairs[IndexOfPresentKey(key)].Value(); }

    int Size() const { return _pairs.Size(); }
    bool IsEmpty() const { return _pairs.IsEmpty(); }
    const KEY& KeyAtIndex(int index) const { return _pairs[index].Key(); }
    VALUE& ValueAtIndex(int index) { return _pairs[index].Value(); }
    const VALUE& ValueAtIndex(int index) const { return _pairs[index].Value(); }
    const Pair& PairAtIndex(int index) const { return _pairs[index]; }
    // The keys in key order.
    Array<KEY> KeysAsArray() const {
        Array<KEY> keys(_pairs.Size(), _pairs.GetGrow());
        for (const Pair& pair : _pairs) {
            keys.Append(pair.Key());
        }
        return keys;
    }
    Array<VALUE> ValuesAsArray() const {
        Array<VALUE> values(_pairs.Size(), _pairs.GetGrow());
        for (const Pair& pair : _pairs) {
            values.Append(pair.Value());
        }
        return values;
    }
    void EraseAtIndex(int index) { _pairs.EraseIndex(index); }
    void Clear() { _pairs.Clear(); }

private:
    int IndexOfPresentKey(const KEY& key) const {
        int index = _pairs.BinarySearchIndex(key);
        CORVANE_ASSERT(index != -1);
        return index;
    }

    Array<Pair> _pairs;
    bool _inBulkAdd = false;
};

} // namespace Util
