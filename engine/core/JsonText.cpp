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

/// Bytes an ASCII character adds when escaped: 1 for a quote, a backslash and the control
/// characters with a letter of their own (backslash n), 5 for the other control characters
/// (backslash u001f).
constexpr std::array<unsigned char, 256> kEscapeExtra = [] {
    std::array<unsigned char, 256> extra{};
    for (int c = 0; c < 0x20; ++c)
        extra[std::size_t(c)] = 5;
    for (char c : {'"', '\\', '\b', '\t', '\n', '\f', '\r'})
        extra[static_cast<unsigned char>(c)] = 1;
    return extra;
}();

/// The letter after the backslash of a two-letter escape.
constexpr std::array<char, 256> kEscapeLetter = [] {
    std::array<char, 256> letter{};
    letter['"'] = '"';
    letter['\\'] = '\\';
    letter['\b'] = 'b';
    letter['\t'] = 't';
    letter['\n'] = 'n';
    letter['\f'] = 'f';
    letter['\r'] = 'r';
    return letter;
}();

} // namespace

bool JsonText::isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void JsonText::appendString(std::string& out, std::string_view s) {
    // First the size of the escaped text, then one pass that fills it in place: a stored
    // save record is 180 KB with a quote every few letters.
    std::size_t size = s.size() + 2;
    unsigned seen = 0;
    std::size_t longEscapes = 0; ///< control characters written as backslash u00XX
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        seen |= c;
        size += kEscapeExtra[c];
        longEscapes += c < 0x20 && kEscapeLetter[c] == 0;
    }
    if (seen >= 0x80) {
        // Multi-byte text is checked and printed by the library itself, so that a text
        // that is not UTF-8 fails exactly as it would there.
        out += nlohmann::json(std::string(s)).dump();
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + size);
    char* d = out.data() + at;
    *d++ = '"';
    if (longEscapes == 0) {
        // Only two-letter escapes: every byte is written without a branch (a plain byte's
        // second letter is overwritten by the next one, the last by the closing quote).
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            const unsigned extra = kEscapeExtra[c];
            d[0] = extra ? '\\' : ch;
            d[1] = kEscapeLetter[c];
            d += 1 + extra;
        }
        *d = '"';
        return;
    }
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (kEscapeExtra[c] == 0) {
            *d++ = ch;
            continue;
        }
        *d++ = '\\';
        switch (c) {
        case '"':
            *d++ = '"';
            break;
        case '\\':
            *d++ = '\\';
            break;
        case '\b':
            *d++ = 'b';
            break;
        case '\t':
            *d++ = 't';
            break;
        case '\n':
            *d++ = 'n';
            break;
        case '\f':
            *d++ = 'f';
            break;
        case '\r':
            *d++ = 'r';
            break;
        default:
            *d++ = 'u';
            *d++ = '0';
            *d++ = '0';
            *d++ = kHexDigits[c >> 4];
            *d++ = kHexDigits[c & 0xF];
            break;
        }
    }
    *d = '"';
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
