#pragma once

#include <utility>

namespace Util {

// A key and its value, both held by value; ordered and compared by key alone.
template <class KEY, class VALUE>
class KeyValuePair {
public:
    KeyValuePair() = default;
    KeyValuePair(const KEY& key, const VALUE& value) : _key(key), _value(value) {}
    KeyValuePair(KEY&& key, VALUE&& value) : _key(std::move(key)), _value(std::move(value)) {}
    // A pair to search with: the value is default.
    explicit KeyValuePair(const KEY& key) : _key(key), _value() {}

    void Assign(const KEY& key, VALUE&& value) {
        _key = key;
        _value = std::move(value);
    }

    void SetKey(const KEY& key) { _key = key; }
    const KEY& Key() const { return _key; }
    VALUE& Value() { return _value; }
    const VALUE& Value() const { return _value; }

    bool operator==(const KeyValuePair& other) const { return _key == other._key; }
    bool operator!=(const KeyValuePair& other) const { return !(_key == other._key); }
    bool operator<(const KeyValuePair& other) const { return _key < other._key; }
    bool operator>(const KeyValuePair& other) const { return other._key < _key; }

    // A pair against a bare key, so sorted pair arrays can be searched by key.
    friend bool operator==(const KeyValuePair& pair, const KEY& key) { return pair._key == key; }
    friend bool operator<(const KeyValuePair& pair, const KEY& key) { return pair._key < key; }
    friend bool operator<(const KEY& key, const KeyValuePair& pair) { return key < pair._key; }

private:
    KEY _key{};
    VALUE _value{};
};

} // namespace Util
