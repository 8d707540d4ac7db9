/*
 * Stores an int-to-int map as a vector of pairs searched from the front, and converts it to and
 * from two parallel JSON lists. Writing copies the pairs into the lists before the JSON is built,
 * and reading fills the lists first and then rebuilds the pairs from them. Both the constructor
 * and that rebuild insert through Add, so keys stay unique whichever way the map is filled.
 */
#include "game/SerializeDictionary.h"

#include "game/RecordJson.h"

#include <algorithm>
#include <stdexcept>
#include <string>

SerializeDictionary::SerializeDictionary(std::initializer_list<Entry> entries) {
    // Going through Add lets a repeated key overwrite: {1,5}, {2,6}, {1,9} becomes 1 -> 9, 2 -> 6.
    for (const auto& [k, v] : entries)
        Add(k, v);
}

void SerializeDictionary::Add(int key, int value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& e) { return e.first == key; });
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace_back(key, value);
}

bool SerializeDictionary::ContainsKey(int key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [key](const Entry& e) { return e.first == key; });
}

int SerializeDictionary::at(int key) const {
    for (const auto& [k, v] : entries_)
        if (k == key)
            return v;
    throw std::out_of_range("SerializeDictionary: no entry for the key " + std::to_string(key));
}

int SerializeDictionary::get(int key, int fallback) const {
    for (const auto& [k, v] : entries_)
        if (k == key)
            return v;
    return fallback;
}

// The lists go stale after an Add, so keys() and values() match the map again only once this has
// run.
void SerializeDictionary::OnBeforeSerialize() const {
    _keys.clear();
    _values.clear();
    _keys.reserve(entries_.size());
    _values.reserve(entries_.size());
    for (const auto& [k, v] : entries_) {
        _keys.push_back(k);
        _values.push_back(v);
    }
}

void SerializeDictionary::OnAfterDeserialize() {
    entries_.clear();
    // With keys [3, 7, 3, 8] and values [10, 20, 30] the 8 is dropped, and the second 3 replaces
    // 10 by 30.
    const std::size_t n = std::min(_keys.size(), _values.size());
    for (std::size_t i = 0; i < n; ++i)
        Add(_keys[i], _values[i]);
}

void SerializeDictionary::setLists(std::vector<int> keys, std::vector<int> values) {
    _keys = std::move(keys);
    _values = std::move(values);
}

void to_json(nlohmann::ordered_json& j, const SerializeDictionary& d) {
    d.OnBeforeSerialize();
    j = nlohmann::ordered_json::object();
    j["_keys"] = d.keys();
    j["_values"] = d.values();
}

void from_json(const nlohmann::ordered_json& j, SerializeDictionary& d) {
    record_json::requireObject(j, "a SerializeDictionary");
    // Both lists are read into locals first, so a bad field throws before the map has changed.
    std::vector<int> keys;
    std::vector<int> values;
    record_json::readField(j, "_keys", keys);
    record_json::readField(j, "_values", values);
    d.setLists(std::move(keys), std::move(values));
    d.OnAfterDeserialize();
}
