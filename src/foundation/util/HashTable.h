#pragma once

#include "foundation/core/Debug.h"
#include "foundation/util/Array.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/KeyValuePair.h"

namespace Util {

// A fixed number of buckets, each a pair array in ascending key order. The
// bucket of a key is its HashCode modulo the bucket count (keys are strings,
// or anything else with the same HashCode).
template <class KEY, class VALUE>
class HashTable {
public:
    using Pair = KeyValuePair<KEY, VALUE>;

    explicit HashTable(int bucketCount) : _buckets(bucketCount) { CORVANE_ASSERT(bucketCount > 0); }

    void Add(const Pair& pair) {
        Bucket(pair.Key()).InsertSorted(pair);
        _count++;
    }
    void Add(const KEY& key, const VALUE& value) { Add(Pair(key, value)); }
    bool Contains(const KEY& key) const {
        if (_count < 1) {
            return false;
        }
        return Bucket(key).BinarySearchIndex(key) != -1;
    }
    // The key must be present: callers test with Contains first. A bucket with
    // one pair answers without comparing keys.
    VALUE& operator[](const KEY& key) { return PairFor(Bucket(key), key).Value(); }
    const VALUE& operator[](const KEY& key) const { return PairFor(Bucket(key), key).Value(); }

    int Size() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    int BucketCount() const { return _buckets.Size(); }
    void Clear() {
        for (Array<Pair>& bucket : _buckets) {
            bucket.Clear();
        }
        _count = 0;
    }

private:
    Array<Pair>& Bucket(const KEY& key) { return _buckets[key.HashCode() % _buckets.Size()]; }
    const Array<Pair>& Bucket(const KEY& key) const { return _buckets[key.HashCode() % _buckets.Size()]; }

    template <class BUCKET>
    static auto& PairFor(BUCKET& bucket, const KEY& key) {
        if (bucket.Size() == 1) {
            return bucket[0];
        }
        int index = bucket.BinarySearchIndex(key);
        CORVANE_ASSERT(index != -1);
        return bucket[index];
    }

    FixedArray<Array<Pair>> _buckets;
    int _count = 0;
};

} // namespace Util
