#include "engine/core/JsonLimits.h"

#include <vector>

namespace engine {

namespace {

/// Event handler of the check: follows the JSON pointer of the value being read, counts
/// nesting and stops at the first fault.
class FaultFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit FaultFinder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    std::string reason;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        levels_.back().key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        fail("not valid JSON", e.what());
        return false;
    }

private:
    struct Level {
        bool array = false;
        std::size_t started = 0; ///< elements of an array begun so far
        std::string key;         ///< last key of an object
    };

    bool value() {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().started;
        return true;
    }
    bool open(bool array) {
        value();
        if (levels_.size() >= maxDepth_) {
            fail("nested deeper than " + std::to_string(maxDepth_) +
                     " levels of arrays and objects",
                 "the text is damaged or was not written by the game");
            return false;
        }
        levels_.push_back({array, 0, {}});
        return true;
    }
    bool close() {
        if (!levels_.empty())
            levels_.pop_back();
        return true;
    }

    /// The reason: `what`, `detail` and the JSON pointer of the value being read when there
    /// is one
    /// ("not valid JSON: ... number overflow parsing '1e400' (at /objects/0/position/0)").
    void fail(const std::string& what, const std::string& detail) {
        std::string pointer;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (l.array) {
                // The innermost list is at the element not begun yet; outer ones hold the
                // element being read.
                const std::size_t at =
                    i + 1 == levels_.size() ? l.started : (l.started ? l.started - 1 : 0);
                pointer += "/" + std::to_string(at);
            } else {
                pointer += "/" + escape(l.key);
            }
        }
        reason = what + ": " + detail + (pointer.empty() ? std::string() : " (at " + pointer + ")");
    }
    static std::string escape(const std::string& key) {
        std::string out;
        for (char c : key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
        return out;
    }

    std::size_t maxDepth_;
    std::vector<Level> levels_;
};

} // namespace

bool JsonLimits::check(std::string_view text, std::string& reason, std::size_t maxDepth) {
    FaultFinder finder(maxDepth);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &finder);
    } catch (const nlohmann::json::exception& e) {
        finder.reason = std::string("not valid JSON: ") + e.what();
        ok = false;
    }
    if (!ok)
        reason = finder.reason.empty() ? std::string("not valid JSON") : finder.reason;
    return ok;
}

} // namespace engine
