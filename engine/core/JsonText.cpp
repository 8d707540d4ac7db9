#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

/// Room for any double as the library prints it (it uses a buffer of the same size).
constexpr std::size_t kNumberBuffer = 64;
constexpr char kHexDigits[] = "0123456789abcdef";

} // namespace

bool JsonText::isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void JsonText::appendString(std::string& out, std::string_view s) {
    if (!isAscii(s)) {
        // Multi-byte text is checked and printed by the library itself, so that a text
        // that is not UTF-8 fails exactly as it would there.
        out += nlohmann::json(std::string(s)).dump();
        return;
    }
    out += '"';
    std::size_t plain = 0; // start of the run of bytes copied as they are
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
            break;
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

void JsonText::appendInt(std::string& out, std::int64_t value) {
    std::array<char, 24> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), r.ptr);
}

void JsonText::appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The library's own shortest-round-trip printer, so the digits are the ones dump()
    // writes (they can differ from std::to_chars in the last place).
    std::array<char, kNumberBuffer> buf{};
    char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), end);
}

} // namespace engine
