#include "engine/core/JsonCursor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

/// Digits of a whole number read as a double without a second thought (below 2^53); a
/// longer one is left to the library, which converts it its own way.
constexpr std::size_t kMaxExactDigits = 15;
/// Longest number token read here; a longer one is left to the library.
constexpr std::size_t kMaxNumberLength = 64;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool JsonCursor::expect(char c) {
    skipSpace();
    if (p_ == end_ || *p_ != c)
        return false;
    ++p_;
    return true;
}

bool JsonCursor::word(std::string_view w) {
    if (std::size_t(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
        return false;
    p_ += w.size();
    return true;
}

bool JsonCursor::plainString(std::string_view& dst) {
    skipSpace();
    if (p_ == end_ || *p_ != '"')
        return false;
    const char* start = ++p_;
    while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            dst = std::string_view(start, std::size_t(p_ - start));
            ++p_;
            return true;
        }
        if (c < 0x20 || c >= 0x80 || c == '\\')
            return false;
        ++p_;
    }
    return false;
}

bool JsonCursor::numberToken() {
    fraction_ = false;
    if (p_ != end_ && *p_ == '-')
        ++p_;
    if (p_ == end_ || !digit(*p_))
        return false;
    if (*p_ == '0')
        ++p_;
    else
        while (p_ != end_ && digit(*p_))
            ++p_;
    if (p_ != end_ && *p_ == '.') {
        fraction_ = true;
        ++p_;
        if (p_ == end_ || !digit(*p_))
            return false;
        while (p_ != end_ && digit(*p_))
            ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        fraction_ = true;
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
            ++p_;
        if (p_ == end_ || !digit(*p_))
            return false;
        while (p_ != end_ && digit(*p_))
            ++p_;
    }
    return true;
}

bool JsonCursor::integer(int& dst) {
    const char* start = p_;
    if (!numberToken() || fraction_)
        return false;
    std::int64_t v = 0;
    const auto r = std::from_chars(start, p_, v);
    if (r.ec != std::errc() || r.ptr != p_ || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    dst = int(v);
    return true;
}

bool JsonCursor::number(double& dst) {
    const char* start = p_;
    if (!numberToken())
        return false;
    const auto length = std::size_t(p_ - start);
    if ((!fraction_ && length > kMaxExactDigits) || length >= kMaxNumberLength)
        return false;
    // Converted as the library converts it: strtod on a copy whose decimal point is the
    // current locale's (std::from_chars of a double is missing from the web build's
    // standard library).
    std::array<char, kMaxNumberLength> token{};
    std::copy(start, p_, token.begin());
    const char point = *std::localeconv()->decimal_point;
    if (point != '.')
        std::replace(token.begin(), token.begin() + std::ptrdiff_t(length), '.', point);
    char* end = nullptr;
    const double v = std::strtod(token.data(), &end);
    if (end != token.data() + length || !std::isfinite(v))
        return false;
    dst = v;
    return true;
}

bool JsonCursor::number(float& dst) {
    double d = 0;
    if (!number(d) || d > double(std::numeric_limits<float>::max()) ||
        d < -double(std::numeric_limits<float>::max()))
        return false;
    dst = float(d);
    return true;
}

bool JsonCursor::boolean(bool& dst) {
    if (word("true")) {
        dst = true;
        return true;
    }
    if (word("false")) {
        dst = false;
        return true;
    }
    return false;
}

bool JsonCursor::text(std::string& dst) {
    if (word("null")) {
        dst.clear();
        return true;
    }
    std::string_view s;
    if (!plainString(s))
        return false;
    dst.assign(s);
    return true;
}

bool JsonCursor::escapedText(std::string& dst) {
    skipSpace();
    if (p_ == end_ || *p_ != '"')
        return false;
    ++p_;
    // The decoded text is never longer than the quoted one: find the end first.
    const char* q = p_;
    while (q != end_ && *q != '"') {
        if (*q == '\\' && ++q == end_)
            return false;
        ++q;
    }
    if (q == end_)
        return false;
    dst.clear();
    dst.reserve(std::size_t(q - p_));
    const char* run = p_; // start of the bytes copied as they are
    for (; p_ != q; ++p_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c != '\\') {
            if (c < 0x20 || c >= 0x80)
                return false;
            continue;
        }
        dst.append(run, p_);
        char decoded = 0;
        switch (*++p_) {
        case '"':
            decoded = '"';
            break;
        case '\\':
            decoded = '\\';
            break;
        case '/':
            decoded = '/';
            break;
        case 'b':
            decoded = '\b';
            break;
        case 'f':
            decoded = '\f';
            break;
        case 'n':
            decoded = '\n';
            break;
        case 'r':
            decoded = '\r';
            break;
        case 't':
            decoded = '\t';
            break;
        default:
            return false; // \u and anything else: left to the library
        }
        dst += decoded;
        run = p_ + 1;
    }
    dst.append(run, p_);
    ++p_; // the closing quote
    return true;
}

bool JsonCursor::integers(std::vector<int>& dst) {
    return list(dst, [&](int& v) { return integer(v); });
}

bool JsonCursor::texts(std::vector<std::string>& dst) {
    return list(dst, [&](std::string& v) { return text(v); });
}

} // namespace engine
