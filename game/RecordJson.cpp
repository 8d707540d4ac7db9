/*
 * Converts single JSON members into the plain fields of the save-record types. The readField()
 * overloads look their key up, leave the destination alone when it is absent, and otherwise assign
 * a value of the right kind or throw through fail(). Both integer readers, single and list, share
 * toInt() for kind and range. A message starts at the field's own name; readRecord() and
 * readRecordList() put the outer names in front as the exception passes up.
 */
#include "game/RecordJson.h"

#include <limits>

namespace record_json {

void fail(const std::string& path, const std::string& reason) {
    throw std::invalid_argument(path + ": " + reason);
}

void requireObject(const Json& j, const char* what) {
    if (!j.is_object())
        throw std::invalid_argument(std::string("expected ") + what + " as a JSON object, found " +
                                    j.type_name());
}

namespace {

// Unsigned values are handled first because the signed path would misread large ones:
// 18446744073709551615 fetched as a 64-bit signed value becomes -1 and would pass the range check
// there.
int toInt(const Json& v, const std::string& path) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            fail(path, "integer out of range");
        return int(v.get<std::uint64_t>());
    }
    // The stored kind decides, not the value, so 3.0 is refused although it is whole.
    if (!v.is_number_integer())
        fail(path, std::string("expected an integer, found ") + v.type_name());
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        fail(path, "integer out of range");
    return int(n);
}

} // namespace

void readField(const Json& j, const char* name, int& dst) {
    auto it = j.find(name);
    if (it != j.end())
        dst = toInt(*it, name);
}

void readField(const Json& j, const char* name, double& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_number())
        fail(name, std::string("expected a number, found ") + it->type_name());
    dst = it->get<double>();
}

void readField(const Json& j, const char* name, float& dst) {
    // Starting from the present value makes a missing key harmless: the float goes to double and
    // back unchanged.
    double d = dst;
    readField(j, name, d);
    if (d > double(std::numeric_limits<float>::max()) ||
        d < -double(std::numeric_limits<float>::max()))
        fail(name, "number out of range");
    dst = float(d);
}

void readField(const Json& j, const char* name, bool& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_boolean())
        fail(name, std::string("expected true or false, found ") + it->type_name());
    dst = it->get<bool>();
}

void readField(const Json& j, const char* name, std::string& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (it->is_null()) {
        dst.clear();
        return;
    }
    if (!it->is_string())
        fail(name, std::string("expected a text, found ") + it->type_name());
    dst = it->get<std::string>();
}

void readField(const Json& j, const char* name, std::vector<int>& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_array())
        fail(name, std::string("expected a list, found ") + it->type_name());
    // The old entries go before the new ones are checked. With [4, "x"] the call throws for
    // position 1 and leaves dst holding just 4, so a record whose reading threw is only partly
    // filled.
    dst.clear();
    dst.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i)
        dst.push_back(toInt((*it)[i], std::string(name) + "/" + std::to_string(i)));
}

void readField(const Json& j, const char* name, std::vector<std::string>& dst) {
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_array())
        fail(name, std::string("expected a list, found ") + it->type_name());
    dst.clear();
    dst.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        // A null entry becomes an empty text instead of being skipped, so later entries keep their
        // positions.
        if (v.is_null())
            dst.emplace_back();
        else if (v.is_string())
            dst.push_back(v.get<std::string>());
        else
            fail(std::string(name) + "/" + std::to_string(i),
                 std::string("expected a text, found ") + v.type_name());
    }
}

} // namespace record_json
