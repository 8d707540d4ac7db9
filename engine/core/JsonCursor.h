#pragma once
// A cursor over JSON text for the fast reading of a large file whose layout is known (the
// stored settings, the save record): values are read straight into their destinations
// without a tree. It takes only plain, ordinary text: every function returns false at the
// first thing it does not take (a fault, but also a text escape it does not decode, a
// letter outside ASCII, a number it would convert differently), and the caller then reads
// the whole text the careful way (engine::JsonLimits and the JSON library), which also
// names the fault. What it does take it reads exactly as the library reads it.
//
//     engine::JsonCursor in(text);
//     static constexpr std::string_view keys[] = {"Id", "Name"};
//     bool ok = in.object(keys, [&](std::size_t k) {
//         return k == 0 ? in.integer(id) : in.text(name);
//     }) && in.atEnd();

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    /// True when only white space is left.
    bool atEnd() {
        skipSpace();
        return p_ == end_;
    }

    /// Reads an object of the `N` keys named in `keys`, each exactly once, in any order;
    /// `field(index)` reads the value of keys[index].
    template <std::size_t N, class F> bool object(const std::string_view (&keys)[N], F field) {
        static_assert(N > 0 && N <= 32, "an object with more keys needs a wider mask");
        std::uint32_t seen = 0;
        const bool read = anyObject([&](std::string_view name) {
            std::size_t k = 0;
            while (k < N && keys[k] != name)
                ++k;
            if (k == N || (seen & (1u << k)))
                return false; // an unknown or repeated key
            seen |= 1u << k;
            return field(k);
        });
        return read && seen == (N == 32 ? ~0u : (1u << N) - 1);
    }

    /// Reads an object of any keys (plain ASCII without escapes); `member(key)` reads the
    /// value of each. A key that comes twice is the caller's to refuse.
    template <class F> bool anyObject(F member) {
        if (!expect('{'))
            return false;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            std::string_view name;
            if (!plainString(name) || !expect(':'))
                return false;
            skipSpace();
            if (!member(name))
                return false;
            skipSpace();
            if (p_ == end_)
                return false;
            const char c = *p_++;
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }

    /// Reads a list, calling `element()` for each element.
    template <class F> bool array(F element) {
        if (!expect('['))
            return false;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!element())
                return false;
            skipSpace();
            if (p_ == end_)
                return false;
            const char c = *p_++;
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
    }

    /// A list read into `dst` (emptied first), each element by `read(element)`.
    template <class T, class F> bool list(std::vector<T>& dst, F read) {
        dst.clear();
        return array([&] {
            dst.emplace_back();
            return read(dst.back());
        });
    }

    /// A whole number within the range of an int (no fraction, no exponent).
    bool integer(int& dst);
    /// Any number, as the library reads it into a double.
    bool number(double& dst);
    /// A number within the range of a float, read as a double and then narrowed.
    bool number(float& dst);
    bool boolean(bool& dst);
    /// A text of printable ASCII without escapes, or null for the empty text.
    bool text(std::string& dst);
    /// A text of printable ASCII whose escapes are the two-letter ones (quote, backslash,
    /// slash, b, f, n, r, t), decoded.
    bool escapedText(std::string& dst);
    bool integers(std::vector<int>& dst);
    bool texts(std::vector<std::string>& dst);

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool expect(char c);
    bool word(std::string_view w);
    bool plainString(std::string_view& dst);
    /// Steps over one JSON number; `fraction_` tells whether it had a fraction or exponent.
    bool numberToken();

    const char* p_;
    const char* end_;
    bool fraction_ = false;
};

} // namespace engine
