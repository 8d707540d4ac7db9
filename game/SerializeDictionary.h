#pragma once
// An int -> int map of the save record that persists as two parallel lists, `_keys` and
// `_values`. Entries are only ever added (or their value replaced), never removed, so the
// map enumerates in insertion order; that order is the order of the two lists.
//
// JSON form: {"_keys": [k0, k1, ...], "_values": [v0, v1, ...]}. The map itself is not
// written: just before a write the lists are refilled from the map (OnBeforeSerialize),
// just after a read the map is rebuilt from the lists (OnAfterDeserialize).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class SerializeDictionary {
public:
    using Entry = std::pair<int, int>;
    using const_iterator = std::vector<Entry>::const_iterator;

    /// Both lists empty, then the (empty) map.
    SerializeDictionary() = default;
    SerializeDictionary(std::initializer_list<Entry> entries);

    /// Adds `key` -> `value`; a key already present keeps its place and takes the new value.
    void Add(int key, int value);
    bool ContainsKey(int key) const;
    /// The value of `key`; throws std::out_of_range naming the key when it is missing.
    int at(int key) const;
    /// The value of `key`, or `fallback` when it is missing.
    int get(int key, int fallback) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    /// Before a write: empty both lists, then append every entry in enumeration order.
    void OnBeforeSerialize() const;
    /// After a read: empty the map, then add `_keys[i]` -> `_values[i]` for every position
    /// both lists have; surplus elements of the longer list are ignored.
    void OnAfterDeserialize();

    const std::vector<int>& keys() const { return _keys; }
    const std::vector<int>& values() const { return _values; }
    /// Replaces the two stored lists as a read would (the map is not touched until
    /// OnAfterDeserialize).
    void setLists(std::vector<int> keys, std::vector<int> values);

    /// Two maps are equal when they hold the same entries in the same order.
    bool operator==(const SerializeDictionary& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    // The lists are the map's stored form; they are refreshed from the map by each write,
    // which is why a write of a const map may change them.
    mutable std::vector<int> _keys;
    mutable std::vector<int> _values;
};

void to_json(nlohmann::ordered_json& j, const SerializeDictionary& d);
/// Throws std::invalid_argument naming the bad field when the JSON has the wrong shape.
void from_json(const nlohmann::ordered_json& j, SerializeDictionary& d);
