#pragma once
// Pieces of JSON text appended straight to a string, byte for byte as nlohmann::json's
// dump() prints the same values (compact form, no ASCII escaping of UTF-8), for the large
// files that are written often and whose text must not change: the stored settings and the
// save record. Building a tree only to print it costs several times the printing itself.
//
//     std::string out;
//     out += '{';
//     engine::JsonText::appendString(out, "TimeSpawn");
//     out += ':';
//     engine::JsonText::appendNumber(out, 0.5f); // "0.5", as dump() prints the float
//     out += '}';
//
// A text that is not valid UTF-8 throws the library's own nlohmann::json::type_error, as
// dump() does.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
public:
    /// `s` in quotes, with '"', '\\' and control characters escaped as dump() does them.
    static void appendString(std::string& out, std::string_view s);
    /// A whole number in decimal.
    static void appendInt(std::string& out, std::int64_t value);
    /// A number as dump() prints a JSON number holding `value` (the shortest text that reads
    /// back as the same double); "null" for NaN and infinities. A float is widened to double
    /// first, as storing it in a JSON value does.
    static void appendNumber(std::string& out, double value);
    static void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

    /// True when every byte is ASCII, so that the text needs no UTF-8 check.
    static bool isAscii(std::string_view s);
};

} // namespace engine
