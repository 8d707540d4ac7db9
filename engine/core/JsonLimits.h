#pragma once
// Limits every JSON text read from outside the program (stored settings, the save record,
// content files) is held to before it is parsed into a tree.
//
// The parser itself walks nesting without recursion, but copying, printing and comparing a
// tree recurse once per level, so a text nested thousands of levels deep would overflow the
// stack later. check() therefore runs the library's event parser first (no tree is built)
// and refuses a text nested deeper than kMaxDepth, or one the parser rejects (bad syntax, a
// number too large for a double such as 1e400), with a reason that names the JSON pointer
// of the faulty value ("not valid JSON: ... number overflow parsing '1e400' (at
// /values/volume/float)"), for the caller to put after the file's name.
//
//     nlohmann::json doc;
//     std::string reason;
//     if (!engine::JsonLimits::parse(text, doc, reason))
//         spdlog::error("Settings: cannot read '{}': {}", path, reason);
//
// Neither function throws.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonLimits {
public:
    /// Deepest nesting of arrays and objects accepted (the deepest file we write has 12).
    static constexpr std::size_t kMaxDepth = 64;

    /// True when `text` is one valid JSON value nested at most `maxDepth` levels; otherwise
    /// false with `reason` ("nested deeper than 64 levels ...", "not valid JSON: ...").
    static bool check(std::string_view text, std::string& reason, std::size_t maxDepth = kMaxDepth);

    /// check(), then parses `text` into `out` (json or ordered_json). On failure returns
    /// false with `reason`; `out` is then unchanged.
    template <class Json>
    static bool parse(std::string_view text, Json& out, std::string& reason,
                      std::size_t maxDepth = kMaxDepth) {
        if (!check(text, reason, maxDepth))
            return false;
        try {
            out = Json::parse(text);
            return true;
        } catch (const nlohmann::json::exception& e) {
            reason = std::string("not valid JSON: ") + e.what();
            return false;
        }
    }
};

} // namespace engine
